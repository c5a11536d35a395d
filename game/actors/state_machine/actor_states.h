#pragma once
// The nine actor states. "Idle" and "Run" read the input; "Attack" and "Skill" end with their
// clip; "SkillLoop" is a charged skill's timed channel; "Vertigo" and "Tired" last a set time
// (counted in physics steps); "Die" is the end state; "Wait" holds the actor for other code.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/actors/core/movement.h"
#include "game/actors/i_progress.h"
#include "game/actors/state_machine/actor_base_state.h"
#include "game/framework/msg_key.h"

namespace StateMachine {

class ActorIdleState : public ActorBaseState {
public:
    ActorIdleState(Actor* actor, FiniteStateMachine* machine);
    void LogicUpdate() override;
};

class ActorRunState : public ActorBaseState {
public:
    ActorRunState(Actor* actor, FiniteStateMachine* machine);
    void Exit() override;
    void LogicUpdate() override;
    void PhysicsUpdate() override;

    engine::Ref<Core::Movement> _movement;
};

class ActorDieState : public ActorBaseState {
public:
    ActorDieState(Actor* actor, FiniteStateMachine* machine);
    void Enter() override;
};

class ActorAttackState : public ActorBaseState {
public:
    ActorAttackState(Actor* actor, FiniteStateMachine* machine, State* idle);
    void Enter() override;
    void Exit() override;

    engine::Ref<engine::GameObject> weapon;
    // Set by the attack input just before it enters; the weapon's hit counts only on such a swing.
    bool _plainSwing = false;
};

class ActorSkillLoopState : public ActorBaseState, public Basic::IProgress {
public:
    ActorSkillLoopState(Actor* actor, FiniteStateMachine* machine);
    void Exit() override;
    void LogicUpdate() override;
    void SetProgress(float excuteTime, std::function<void()> completeAction) override;
    // Drops a parked channel without running it and tells the progress bar it is over.
    void CancelChannel();

    float _maxExcuteTime = 0;
    float _excuteTime = 0;
    std::function<void()> _onComplete;
    MsgFramework::MsgKey _progressStartKey;
    MsgFramework::MsgKey _progressingKey;
    MsgFramework::MsgKey _progressCompleteKey;
};

class ActorSkillState : public ActorBaseState {
public:
    ActorSkillState(Actor* actor, FiniteStateMachine* machine, ActorSkillLoopState* skillLoop);
    // Left other than by its clip's end (a stun, death, a switch by name): the channel a charged
    // skill handed over is cancelled, so the next entry cannot run the old one.
    void Exit() override;

private:
    ActorSkillLoopState* _skillLoop;
};

class ActorWaitState : public ActorBaseState {
public:
    ActorWaitState(Actor* actor, FiniteStateMachine* machine);
};

class ActorVertigoState : public ActorBaseState {
public:
    ActorVertigoState(Actor* actor, FiniteStateMachine* machine);
    void Enter() override;
    void Exit() override;
    void PhysicsUpdate() override;

    engine::Ref<engine::GameObject> _vertigoTrans;
    engine::Ref<engine::GameObject> _effect;
    float lastVertigoSeconds = 0;
};

class ActorTiredState : public ActorBaseState {
public:
    ActorTiredState(Actor* actor, FiniteStateMachine* machine);
    void Enter() override;
    void PhysicsUpdate() override;

    float _lastRestSeconds = 0;
    std::optional<std::vector<std::string>> _texts;
};

}  // namespace StateMachine
