/*
 * Switches the hero's state machine to its wait state on enable and to its idle state on disable;
 * both go through one cached look-up.
 */
#include "game/actors/state_machine/wait_state_on_enable.h"

#include "engine/reflect/registry.h"
#include "game/actors/actor.h"

namespace StateMachine {

Actor* WaitStateOnEnable::Hero() {
    // An empty reference falls through to a new tag search, so a failed look-up is tried again at
    // the next call.
    if (Actor* hero = _player.get()) return hero;
    engine::GameObject* tagged = engine::GameObject::FindWithTag("Player");
    _player.reset(tagged ? tagged->GetComponent<Actor>() : nullptr);
    return _player.get();
}

void WaitStateOnEnable::OnEnable() {
    Actor* hero = Hero();
    if (!hero || hero->IsDead() || !hero->Wait()) return;
    hero->StateMachine().ChgState(hero->Wait());
}

void WaitStateOnEnable::OnDisable() {
    Actor* hero = Hero();
    if (!hero || hero->IsDead() || !hero->Idle()) return;
    hero->StateMachine().ChgState(hero->Idle());
}

MIMIC_REGISTER(WaitStateOnEnable) {}

}  // namespace StateMachine
