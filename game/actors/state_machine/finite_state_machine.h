#pragma once
// An actor's state machine: one current state, switched with an exit and an entry (also when the
// new state is the current one). A clip's end enters the current state's successor.
#include "engine/core/object.h"
#include "engine/render/animator.h"

namespace StateMachine {

class State;

class FiniteStateMachine {
public:
    explicit FiniteStateMachine(engine::Animator* animator) : _animator(animator) {}

    State* CurrentState() const { return _currentState; }
    engine::Animator* Animator() const { return _animator.get(); }

    // Default and current state become `startState`, which is entered.
    void Init(State* startState);
    void ChgState(State* newState);
    void Reset() { ChgState(_defaultState); }
    void OnAnimationEnd() { PlayNextAnimation(); }
    void PlayNextAnimation();
    // Plays the current state's clip from its start on layer 0; nothing without an animator.
    void PlayAnimation();
    // True while the current state is being left because its clip ended.
    bool leavingByClipEnd() const { return _byClipEnd; }

protected:
    State* _defaultState = nullptr;

private:
    State* _currentState = nullptr;
    engine::Ref<engine::Animator> _animator;
    bool _byClipEnd = false;
};

}  // namespace StateMachine
