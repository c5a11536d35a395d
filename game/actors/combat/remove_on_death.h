#pragma once
// A fallen monster leaves the floor: on its death hook it shows its death effect, fades its
// pictures out over fadeSeconds of game time and is destroyed, with all it carries.
#include "engine/core/component.h"
#include "engine/routine/routine.h"
#include "game/presentation/effects/effect_enum.h"

namespace Combat {

class RemoveOnDeath : public engine::Component {
public:
    float fadeSeconds = 0.6f;
    EffectEnum deathEffect = EffectEnum::Null;

    void Start() override;
    // Starts the leaving once, however often the hook fires.
    void Fall();
    bool falling() const { return _falling; }

private:
    engine::Routine FadeOut();
    bool _falling = false;
};

}  // namespace Combat
