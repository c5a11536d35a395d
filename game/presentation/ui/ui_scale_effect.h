#pragma once
// Stretches an object in: a thin bar (a fifth of the height) widens over `seconds`, then grows to
// full height over another `seconds`; closing narrows it to nothing and switches it off. Real
// clock; a new open or close first stops the running one, and no other tween of the object.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "game/presentation/ui/ui_effect.h"

class UIScaleEffect : public engine::Component, public UIEffect {
public:
    float seconds = 0.15f;
    bool onEnableDo = false;
    engine::Vec3 initScale;

    void open() override;
    void close() override;

    void Awake() override;
    void OnEnable() override;

private:
    void RecordInitScale();
    bool _initScaleRecorded = false;
    engine::tween::Tween _tween;  // the running open or close; the only one a new one stops
};
