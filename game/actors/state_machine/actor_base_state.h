#pragma once
// Base of the actor states: finds the actor and its input handler on the owner's object when it
// is made. A state's name is its class name without "Actor" and "State".
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "game/actors/input_handler.h"
#include "game/actors/state_machine/state.h"

class Actor;

namespace StateMachine {

class ActorBaseState : public State {
public:
    ActorBaseState(Actor* actor, FiniteStateMachine* machine, std::string animName, State* nextState,
                   std::string_view className);

    // From the current state only: switches to the actor's "Attack".
    void AttackHandle(const std::string& param);

    // "ActorSkillLoopState" -> "SkillLoop".
    static std::string NameOf(std::string_view className);

protected:
    engine::Ref<Actor> _actor;
    engine::Ref<Input::InputHandler> _inputHandler;
};

}  // namespace StateMachine
