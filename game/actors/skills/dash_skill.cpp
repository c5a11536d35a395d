/*
 * Drives the firing actor's rigid body at a set velocity for a limited time. Awake finds the
 * holder, Start takes actor, body and direction from it, and the Dash routine moves the body and
 * changes the actor's state. The direction is read once, so later input does not bend the dash.
 */
#include "game/actors/skills/dash_skill.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "game/actors/abstractr_actor.h"
#include "game/actors/input_handler.h"
#include "game/actors/skills/skill.h"

void DashSkill::Awake() { _actorHolder.reset(GetComponent<FireSkillActorHolder>()); }

void DashSkill::Start() {
    FireSkillActorHolder* holder = _actorHolder.get();
    AbstractrActor* actor = holder ? holder->actor.get() : nullptr;
    auto* body = actor ? actor->gameObject()->GetComponent<engine::Rigidbody2D>() : nullptr;
    if (!body) {
        engine::Log::Error("DashSkill on " + gameObject()->path() +
                           (!holder  ? " has no FireSkillActorHolder"
                            : !actor ? " has no firing actor"
                                     : ": its actor has no rigid body") +
                           "; it does not dash");
        return;
    }
    _actorRb.reset(body);
    engine::Vec2 move{0, 0};
    if (auto* input = actor->gameObject()->GetComponent<Input::InputHandler>()) move = input->GetMove();
    const float length = move.length();
    // Without move input the direction is zero, and the actor waits out the duration on the spot.
    _dir = length <= 1e-5f ? engine::Vec2{0, 0} : move / length;
    StartRoutine(Dash());
}

engine::Routine DashSkill::Dash() {
    engine::Ref<AbstractrActor> actor(_actorHolder->actor);
    if (!actor->IsDead()) actor->ChgState("Wait");
    const double stop = engine::Time::time() + duration;
    while (engine::Time::time() < stop) {
        // A gone or fallen actor ends the dash where it is.
        if (!actor || actor->IsDead()) {
            // The velocity has to be cleared on this exit too, or the body would keep its dash
            // speed.
            if (engine::Rigidbody2D* body = _actorRb.get()) body->setVelocity({0, 0});
            co_return;
        }
        // Set again each frame so that other changes do not last; speed 10 for 0.5 seconds covers
        // about 5 units.
        if (engine::Rigidbody2D* body = _actorRb.get()) body->setVelocity(_dir * dashSpeed);
        co_await engine::NextFrame{};
    }
    if (engine::Rigidbody2D* body = _actorRb.get()) body->setVelocity({0, 0});
    if (actor && !actor->IsDead()) actor->ChgState("Idle");
}

MIMIC_REGISTER(DashSkill) { type.field("dashSpeed", &DashSkill::dashSpeed).field("duration", &DashSkill::duration); }
