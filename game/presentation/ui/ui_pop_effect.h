#pragma once
// Pops an object in (scale from zero past its size by overSize, then back to it, seconds each)
// and shrinks it away (then switches it off). Runs on the real clock, so panels pop in while
// game time is stopped. A new open or close first stops the running one (and only that: other
// tweens on the object go on).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "game/presentation/ui/ui_effect.h"

class UIPopEffect : public engine::Component, public UIEffect {
public:
    float seconds = 0.15f;
    bool onEnableDo = true;
    float overSize = 0.2f;
    bool hasAudio = false;
    engine::Vec3 initScale;

    void open() override;
    void close() override;
    void smartOpenClose();

    void Awake() override;
    void OnEnable() override;

private:
    engine::tween::Tween _tween;  // the running open or close; the only one a new one stops
};
