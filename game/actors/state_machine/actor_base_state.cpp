/*
 * Gives the actor states their shared start: each is named after its class and holds references to
 * the Actor and input handler found on the owner's object. AttackHandle is the common way from a
 * state into the attack.
 */
#include "game/actors/state_machine/actor_base_state.h"

#include "game/actors/actor.h"
#include "game/actors/state_machine/actor_states.h"

namespace StateMachine {

ActorBaseState::ActorBaseState(Actor* actor, FiniteStateMachine* machine, std::string animName, State* nextState,
                               std::string_view className)
    : State(actor, machine, std::move(animName), nextState, NameOf(className)) {
    // A null actor or object leaves the reference empty, so it is tested before use.
    _actor.reset(actor && actor->gameObject() ? actor->gameObject()->GetComponent<Actor>() : nullptr);
    _inputHandler.reset(actor && actor->gameObject() ? actor->gameObject()->GetComponent<Input::InputHandler>() : nullptr);
}

std::string ActorBaseState::NameOf(std::string_view className) {
    std::string name(className);
    for (std::string_view cut : {std::string_view("Actor"), std::string_view("State")})
        for (auto at = name.find(cut); at != std::string::npos; at = name.find(cut)) name.erase(at, cut.size());
    return name;
}

void ActorBaseState::AttackHandle(const std::string& param) {
    (void)param;
    if (StateMachine->CurrentState() != this) return;
    Actor* actor = _actor.get();
    if (!actor) return;
    // Only the plain attack swings the weapon's hit; a skill playing "Attack" brings its own.
    if (ActorAttackState* attack = actor->Attack()) attack->_plainSwing = true;
    // ActorAttackState::Enter reads and clears the swing flag, so it has to be set before this
    // change.
    actor->ChgState(actor->Attack());
}

}  // namespace StateMachine
