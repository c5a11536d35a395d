#pragma once
// Holds the hero in "Wait" while this object is enabled and lets it go back to "Idle" when it is
// disabled. The hero (the Actor on the object tagged "Player") is looked up once and kept; a dead
// hero is left alone.
#include "engine/core/component.h"

class Actor;

namespace StateMachine {

class WaitStateOnEnable : public engine::Component {
public:
    engine::Ref<Actor> _player;

    void OnEnable() override;
    void OnDisable() override;

private:
    Actor* Hero();
};

}  // namespace StateMachine
