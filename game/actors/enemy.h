#pragma once
// A monster: a hit also wakes its AI, which then keeps its target for 5 s.
#include "game/actors/actor.h"

class Enemy : public Actor {
public:
    void Damage(AbstractrActor* damageFrom, int damage, int vertigoValue) override;
};
