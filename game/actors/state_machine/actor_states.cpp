/*
 * Implements what an actor does in each state. LogicUpdate reads input or counts the channel,
 * PhysicsUpdate moves the body or counts down a pause, and both ask for the next state through
 * ChgState. Casting runs over two states: ActorSkillState plays first, then ActorSkillLoopState
 * counts the time given to SetProgress and runs the stored callback when it is left after
 * finishing. Leaving either one early drops that callback.
 */
#include "game/actors/state_machine/actor_states.h"

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "game/actors/actor.h"
#include "game/actors/actor_presentation.h"
#include "game/actors/core/state_data_holder.h"
#include "game/actors/combat/weapon_hit.h"
#include "game/actors/die_trigger.h"
#include "game/actors/state_machine/weapon_show.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/msg_core.h"

namespace StateMachine {
namespace {
// Compared with a squared length, so input shorter than 0.00001 counts as no movement. Idle leaves
// at or above it and Run below it, so a given input satisfies only one of them.
constexpr float kStill = 1e-10f;

Core::StateData::BaseStateData* NumbersOf(AbstractrActor* actor) {
    Core::StateDataHolder* holder = actor ? actor->DataHolder() : nullptr;
    return holder ? &holder->BaseData() : nullptr;
}
}  // namespace

// Idle ---------------------------------------------------------------------------------------

ActorIdleState::ActorIdleState(Actor* actor, FiniteStateMachine* machine)
    : ActorBaseState(actor, machine, "Idle", nullptr, "ActorIdleState") {}

void ActorIdleState::LogicUpdate() {
    Input::InputHandler* input = _inputHandler.get();
    if (!input) return;
    if (input->GetInputAttack()) AttackHandle("");
    if (input->GetMove().sqrLength() >= kStill)
        if (Actor* actor = _actor.get()) actor->ChgState(actor->Run());
}

// Run ----------------------------------------------------------------------------------------

ActorRunState::ActorRunState(Actor* actor, FiniteStateMachine* machine)
    : ActorBaseState(actor, machine, "Run", nullptr, "ActorRunState") {
    _movement.reset(actor ? actor->Movement() : nullptr);
}

void ActorRunState::LogicUpdate() {
    Input::InputHandler* input = _inputHandler.get();
    if (!input) return;
    if (input->GetInputAttack()) AttackHandle("");
    if (input->GetMove().sqrLength() < kStill) {
        if (Core::Movement* movement = _movement.get()) movement->SetVelocityZero();
        if (Actor* actor = _actor.get()) actor->ChgState(actor->Idle());
    }
}

void ActorRunState::PhysicsUpdate() {
    Input::InputHandler* input = _inputHandler.get();
    Core::Movement* movement = _movement.get();
    Core::StateData::BaseStateData* numbers = NumbersOf(BaseActor);
    if (!input || !movement || !numbers) return;
    engine::Vec2 move = input->GetMove();
    movement->SetVelocity(numbers->moveVelocity, move);
    // Only the sign of x is passed: -0.3 becomes -1, and straight up or down gives 0.
    BaseActor->AutoFlip(move.x > 0 ? 1 : (move.x < 0 ? -1 : 0));
}

void ActorRunState::Exit() {
    // Covers the other ways out too, such as an attack, so the run's velocity is not carried into
    // the next state.
    if (Core::Movement* movement = _movement.get()) movement->SetVelocityZero();
}

// Die ----------------------------------------------------------------------------------------

ActorDieState::ActorDieState(Actor* actor, FiniteStateMachine* machine)
    : ActorBaseState(actor, machine, "Idle", nullptr, "ActorDieState") {}

void ActorDieState::Enter() {
    State::Enter();
    engine::GameObject* body = BaseActor->gameObject();
    // Added to the present rotation, so each entry turns the body by another 90 degrees.
    body->setLocalRotation(body->localRotation() + 90.0f);
    for (engine::Collider2D* collider : body->GetComponentsInChildren<engine::Collider2D>(false))
        collider->setEnabled(false);
    if (auto* trigger = body->GetComponent<Combat::DieTrigger>()) trigger->Trigger();
}

// Attack -------------------------------------------------------------------------------------

ActorAttackState::ActorAttackState(Actor* actor, FiniteStateMachine* machine, State* idle)
    : ActorBaseState(actor, machine, "Attack", idle, "ActorAttackState") {
    auto* show = actor ? actor->gameObject()->GetComponent<Combat::WeaponShow>() : nullptr;
    engine::SpriteRenderer* renderer = show ? show->WeaponRenderer.get() : nullptr;
    weapon.reset(renderer ? renderer->gameObject() : nullptr);
}

void ActorAttackState::Enter() {
    State::Enter();
    const bool plain = _plainSwing;
    // Cleared before the weapon test, so the flag counts for one entry even when there is no
    // weapon. A skill that enters this state without AttackHandle finds it false.
    _plainSwing = false;
    engine::GameObject* w = weapon.get();
    if (!w) return;
    if (auto* swing = w->GetComponent<Combat::SwingTrigger>()) swing->armed = plain;
    w->SetActive(true);
}

void ActorAttackState::Exit() {
    if (engine::GameObject* w = weapon.get()) w->SetActive(false);
}

// SkillLoop ----------------------------------------------------------------------------------

ActorSkillLoopState::ActorSkillLoopState(Actor* actor, FiniteStateMachine* machine)
    : ActorBaseState(actor, machine, "Idle", nullptr, "ActorSkillLoopState") {
    const std::string& owner = actor->gameObject()->name();
    using MsgFramework::MsgEvent;
    using MsgFramework::MsgKey;
    using MsgFramework::MsgTopic;
    _progressStartKey = MsgKey::Build(MsgTopic::Skill, MsgEvent::ProgressStart, owner);
    _progressingKey = MsgKey::Build(MsgTopic::Skill, MsgEvent::Progressing, owner);
    _progressCompleteKey = MsgKey::Build(MsgTopic::Skill, MsgEvent::ProgressComplete, owner);
}

// Called by a skill slot right after it has changed the actor's state; the countdown itself waits
// until this state receives LogicUpdate. A second call replaces the callback and time of the
// first.
void ActorSkillLoopState::SetProgress(float excuteTime, std::function<void()> completeAction) {
    MsgFramework::MsgCore<float>::Invoke(_progressStartKey, 0.0f);
    _onComplete = std::move(completeAction);
    _maxExcuteTime = _excuteTime = excuteTime;
}

void ActorSkillLoopState::LogicUpdate() {
    if (_excuteTime > 0) {
        _excuteTime -= engine::Time::deltaTime();
        // With 2 seconds in total and 0.5 left this publishes (2 - 0.5) / 2 = 0.75.
        MsgFramework::MsgCore<float>::Invoke(_progressingKey, (_maxExcuteTime - _excuteTime) / _maxExcuteTime);
        return;
    }
    MsgFramework::MsgCore<float>::Invoke(_progressingKey, 1.0f);
    if (Actor* actor = _actor.get()) actor->ChgState(actor->Idle());
}

void ActorSkillLoopState::Exit() {
    // Time left over means the channel was broken off, and the callback is dropped without
    // running.
    if (_excuteTime <= 0 && _onComplete) {
        // The copy keeps the function alive if the callback itself replaces or clears
        // `_onComplete` during the call.
        auto action = _onComplete;
        action();
    }
    CancelChannel();
}

// Also called by ActorSkillState when the cast is cut short. The complete message goes out either
// way, so it marks the end of the channel, not its success.
void ActorSkillLoopState::CancelChannel() {
    _onComplete = nullptr;
    _excuteTime = 0;
    MsgFramework::MsgCore<float>::Invoke(_progressCompleteKey, 0.0f);
}

// Skill --------------------------------------------------------------------------------------

ActorSkillState::ActorSkillState(Actor* actor, FiniteStateMachine* machine, ActorSkillLoopState* skillLoop)
    : ActorBaseState(actor, machine, "Attack", skillLoop, "ActorSkillState"), _skillLoop(skillLoop) {}

void ActorSkillState::Exit() {
    // The clip's natural end leads on to the loop, which still needs the callback. Another way
    // out, such as a change to the vertigo state, drops it, so the charged skill spawns nothing.
    if (!StateMachine->leavingByClipEnd() && _skillLoop) _skillLoop->CancelChannel();
}

// Wait ---------------------------------------------------------------------------------------

ActorWaitState::ActorWaitState(Actor* actor, FiniteStateMachine* machine)
    : ActorBaseState(actor, machine, "Idle", nullptr, "ActorWaitState") {}

// Vertigo ------------------------------------------------------------------------------------

ActorVertigoState::ActorVertigoState(Actor* actor, FiniteStateMachine* machine)
    : ActorBaseState(actor, machine, "Idle", nullptr, "ActorVertigoState") {
    engine::GameObject* body = actor->gameObject();
    for (const auto& child : body->children())
        if (child->name() == "VertigoPosition") {
            _vertigoTrans.reset(child.get());
            break;
        }
}

void ActorVertigoState::Enter() {
    State::Enter();
    engine::GameObject* body = BaseActor->gameObject();
    engine::Vec3 at;
    if (engine::GameObject* mark = _vertigoTrans.get()) {
        at = mark->position();
    } else {
        engine::Vec3 p = body->position();
        at = {p.x, p.y + 0.5f, 0};
    }
    _effect.reset(ActorPresentation::ShowVertigoEffect(at, body));
    Core::StateData::BaseStateData* numbers = NumbersOf(BaseActor);
    lastVertigoSeconds = numbers ? numbers->vertigoDuration : 0;
}

void ActorVertigoState::PhysicsUpdate() {
    // A duration of 0.05 with steps of 0.02 goes to 0.03, 0.01 and -0.01; the fourth step then
    // asks for Idle. A duration of 0 leaves on the first step.
    if (lastVertigoSeconds > 0) {
        lastVertigoSeconds -= engine::Time::fixedDeltaTime();
        return;
    }
    if (Actor* actor = _actor.get()) actor->ChgState(actor->Idle());
}

void ActorVertigoState::Exit() {
    engine::GameObject* effect = _effect.get();
    _effect.reset();
    if (!effect || effect->isDestroying()) return;
    // A throw from Destroy is swallowed so that leaving the state still completes.
    try {
        engine::Destroy(effect);
    } catch (...) {
    }
}

// Tired --------------------------------------------------------------------------------------

ActorTiredState::ActorTiredState(Actor* actor, FiniteStateMachine* machine)
    : ActorBaseState(actor, machine, "Idle", nullptr, "ActorTiredState") {}

void ActorTiredState::Enter() {
    State::Enter();
    Core::StateData::BaseStateData* numbers = NumbersOf(BaseActor);
    // Loaded on the first entry that has a text path and kept from then on, so later entries reuse
    // the same lines.
    if (!_texts && numbers && !numbers->staminaTexts.empty()) {
        std::string all = LanguageManager::instance().getTextByFullPath(numbers->staminaTexts);
        std::vector<std::string> lines;
        std::size_t from = 0;
        // Splits at each '$': "a$b" gives two lines, and a text without one gives a single line,
        // so the list has at least one entry.
        for (std::size_t at = all.find('$'); at != std::string::npos; at = all.find('$', from)) {
            lines.push_back(all.substr(from, at - from));
            from = at + 1;
        }
        lines.push_back(all.substr(from));
        _texts = std::move(lines);
    }
    if (_texts && !_texts->empty()) {
        // Relies on Range leaving out its upper bound; with 3 lines the index is 0 to 2.
        const std::string& line = (*_texts)[engine::Random::Range(0, static_cast<int>(_texts->size()))];
        ActorPresentation::SayLine(line, {0, 1, 0}, BaseActor->gameObject());
    }
    // The rest starts anew on each entry; without state data it is 0 and the first physics step
    // asks for Idle.
    _lastRestSeconds = numbers ? numbers->restDuration : 0;
}

void ActorTiredState::PhysicsUpdate() {
    if (_lastRestSeconds > 0) {
        _lastRestSeconds -= engine::Time::fixedDeltaTime();
        return;
    }
    if (Actor* actor = _actor.get()) actor->ChgState(actor->Idle());
}

}  // namespace StateMachine
