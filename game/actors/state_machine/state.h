#pragma once
// A named state of an actor's machine. Entering plays the state's clip; a state with a successor
// makes sure its clip calls "OnAnimationEnd" at its end, once per shared clip. When the clip is
// missing, the actor is still built (with an error line naming the controller) and the state
// passes to its successor on the frame after it was entered.
#include <string>

class AbstractrActor;

namespace StateMachine {

class FiniteStateMachine;

class State {
public:
    State(AbstractrActor* actor, FiniteStateMachine* machine, std::string animName, State* nextState,
          std::string stateName = {});
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    AbstractrActor* BaseActor;
    FiniteStateMachine* StateMachine;
    float _startTime = 0;
    std::string AnimName;
    int AnimHash = 0;
    State* NextState;
    static constexpr const char* _endFuncName = "OnAnimationEnd";
    std::string StateName;

    virtual void Enter();
    virtual void Exit() {}
    virtual void LogicUpdate() {}
    virtual void PhysicsUpdate() {}
    virtual bool Check() { return true; }

    // The successor is reached without a clip: no clip event can end this state.
    bool passesOnWithoutClip() const { return _passOnWithoutClip; }
    int enteredFrame() const { return _enteredFrame; }

protected:
    void SetStateName(std::string name) { StateName = std::move(name); }

private:
    void PrepareClipEnd();
    bool _passOnWithoutClip = false;
    int _enteredFrame = -1;
};

}  // namespace StateMachine
