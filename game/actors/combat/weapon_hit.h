#pragma once
// The hit of the weapon an actor shows while it attacks: a trigger that reports each actor it
// touches once per swing, and the damage of that actor's own hand.
#include <vector>

#include "engine/core/game_object.h"
#include "game/actors/combat/contact_handlers.h"
#include "game/actors/combat/touch_trigger.h"

namespace Combat {

// On the weapon object, which the "Attack" state switches on for a swing and off after it. Each
// swing reports every touched actor (or object without one) once, however often it leaves and
// comes back while the weapon is out.
class SwingTrigger : public TouchTrigger {
public:
    // The swing is the plain attack's. A skill that plays "Attack" shows the weapon without its
    // hit: the skill's own copy hits.
    bool armed = true;

    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D* collider) override;

private:
    std::vector<engine::Ref<engine::GameObject>> _hitThisSwing;
};

// The weapon's damage: the actor above it is the attacker, so the hero's hits roll its critical
// and life steal, and the hero's run-cache damage bonus as it stands at each hit is added (a
// level-up card counts from the next hit on).
class WeaponDamageHandler : public DamageHandler {
public:
    void Awake() override;
    void HandleTouch(engine::Collider2D* collider) override;
};

}  // namespace Combat
