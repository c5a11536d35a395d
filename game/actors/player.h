#pragma once
// The hero (tag "Player"). A killing hit opens the death panel (which stops game time); any other
// hit copies the health into the run cache. Every hit shakes the camera and plays the damage voice.
#include "game/actors/actor.h"

namespace StateMachine {

class Player : public Actor {
public:
    void Damage(AbstractrActor* damageFrom, int damage, int vertigoValue) override;
    // Counts a death in the current save record (written at the next save).
    void IncreaseDeadCount();
};

}  // namespace StateMachine
