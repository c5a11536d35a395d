#pragma once
// Anything that takes damage: the attacker (or none), the damage amount and the stun amount.
// Found with dynamic_cast on the components of a touched object.
class AbstractrActor;

namespace Combat {

class IDamage {
public:
    virtual ~IDamage() = default;
    virtual void Damage(AbstractrActor* damageFrom, int damage, int vertigoValue) = 0;
};

}  // namespace Combat
