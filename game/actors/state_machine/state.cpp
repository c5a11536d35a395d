/*
 * Starts a state's clip on entry and sees that the clip's end leads to the next state. The
 * constructor prepares this only for a state with a successor, by making sure the clip has an end
 * event; where no clip is found, `_passOnWithoutClip` is set instead, as no event can come. A
 * failed Check on entry sends the machine back to its default state.
 */
#include "game/actors/state_machine/state.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "game/actors/abstractr_actor.h"
#include "game/actors/state_machine/finite_state_machine.h"

namespace StateMachine {

State::State(AbstractrActor* actor, FiniteStateMachine* machine, std::string animName, State* nextState,
             std::string stateName)
    : BaseActor(actor), StateMachine(machine), AnimName(std::move(animName)), NextState(nextState) {
    AnimHash = engine::Animator::StringToHash(AnimName);
    // Comes before PrepareClipEnd, whose error lines use the name.
    SetStateName(stateName.empty() ? AnimName : std::move(stateName));
    if (NextState) PrepareClipEnd();
}

void State::PrepareClipEnd() {
    engine::Animator* animator = StateMachine ? StateMachine->Animator() : nullptr;
    const std::string who = BaseActor && BaseActor->gameObject() ? BaseActor->gameObject()->path() : std::string("?");
    if (!animator || !animator->GetController()) {
        engine::Log::Error(who + ": no animator controller for the \"" + AnimName + "\" clip of state \"" + StateName +
                           "\"; the state passes to \"" + NextState->StateName + "\" on the next frame");
        _passOnWithoutClip = true;
        return;
    }
    auto controller = animator->GetController();
    std::shared_ptr<engine::AnimationClip> clip;
    for (const auto& c : controller->animationClips)
        if (c && c->name == AnimName) {
            clip = c;
            break;
        }
    if (!clip) {
        engine::Log::Error(who + ": animator controller \"" + controller->name + "\" has no \"" + AnimName +
                           "\" clip for state \"" + StateName + "\"; the state passes to \"" + NextState->StateName +
                           "\" on the next frame");
        _passOnWithoutClip = true;
        return;
    }
    const auto& events = clip->events();
    // The controller's clip may already carry the event from another state made with it; a second
    // would report the end twice.
    if (!events.empty() && events.back().functionName == _endFuncName) return;
    engine::AnimationEvent end;
    end.time = clip->length();
    end.functionName = _endFuncName;
    clip->AddEvent(end);
}

void State::Enter() {
    if (!Check()) {
        // Reset exits this state and enters the default one, whose own Check must pass or the two
        // would call each other without end.
        StateMachine->Reset();
        return;
    }
    _startTime = static_cast<float>(engine::Time::time());
    _enteredFrame = engine::Time::frameCount();
    StateMachine->PlayAnimation();
}

}  // namespace StateMachine
