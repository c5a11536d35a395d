#pragma once
// An actor with the nine states, made once when it wakes, in the list order "Idle", "Run",
// "Die", "Attack", "SkillLoop", "Skill", "Wait", "Vertigo", "Tired" ("Idle" is the default).
#include "game/actors/abstractr_actor.h"
#include "game/actors/state_machine/actor_states.h"

class Actor : public AbstractrActor {
public:
    ::StateMachine::ActorIdleState* Idle() const { return _idle; }
    ::StateMachine::ActorRunState* Run() const { return _run; }
    ::StateMachine::ActorAttackState* Attack() const { return _attack; }
    ::StateMachine::ActorSkillState* Skill() const { return _skill; }
    ::StateMachine::ActorSkillLoopState* Skill_Loop() const { return _skillLoop; }
    ::StateMachine::ActorDieState* Die() const { return _die; }
    ::StateMachine::ActorWaitState* Wait() const { return _wait; }
    ::StateMachine::ActorTiredState* Tired() const { return _tired; }
    ::StateMachine::ActorVertigoState* Vertigo() const { return _vertigo; }

protected:
    std::vector<std::unique_ptr<::StateMachine::State>> BuildStates() override;

private:
    ::StateMachine::ActorIdleState* _idle = nullptr;
    ::StateMachine::ActorRunState* _run = nullptr;
    ::StateMachine::ActorAttackState* _attack = nullptr;
    ::StateMachine::ActorSkillState* _skill = nullptr;
    ::StateMachine::ActorSkillLoopState* _skillLoop = nullptr;
    ::StateMachine::ActorDieState* _die = nullptr;
    ::StateMachine::ActorWaitState* _wait = nullptr;
    ::StateMachine::ActorTiredState* _tired = nullptr;
    ::StateMachine::ActorVertigoState* _vertigo = nullptr;
};
