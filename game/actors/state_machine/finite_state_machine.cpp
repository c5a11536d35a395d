/*
 * Switches an actor's states and marks the switches made by a clip's end.
 */
#include "game/actors/state_machine/finite_state_machine.h"

#include "game/actors/state_machine/state.h"

namespace StateMachine {

void FiniteStateMachine::Init(State* startState) {
    _defaultState = startState;
    _currentState = startState;
    if (startState) startState->Enter();
}

void FiniteStateMachine::ChgState(State* newState) {
    if (!newState) return;
    if (_currentState) _currentState->Exit();
    // Must come before Enter, since State::Enter plays the current state's clip.
    _currentState = newState;
    newState->Enter();
}

void FiniteStateMachine::PlayNextAnimation() {
    if (!_currentState || !_currentState->NextState) return;
    _byClipEnd = true;
    // The destructor lowers the flag even if Exit or Enter throws; left up, it would mark later
    // switches as clip ends.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{_byClipEnd};
    ChgState(_currentState->NextState);
}

void FiniteStateMachine::PlayAnimation() {
    engine::Animator* animator = _animator.get();
    if (!animator || !_currentState) return;
    animator->Play(_currentState->AnimHash, 0, 0.0f);
}

}  // namespace StateMachine
