#pragma once
// Base of the image fades: takes the image on its object, and runs Action when it first starts
// if startTrigger is set.
#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/presentation/ui/effect/ui_effect.h"

namespace UI::Effect {

class ImageUiEffect : public engine::Component, public UIEffect {
public:
    bool startTrigger = false;
    engine::Ref<engine::ui::Image> _image;

    void Awake() override;
    void Start() override;

protected:
    void Fade(float alpha, float duration);

private:
    engine::tween::Tween _fade;  // the running fade; a new one stops it and no other tween
};

// Fades the image's alpha to 0 (a cover clearing away) over `duration`, after `delay` seconds of
// game time (at once when the delay is 0.1 or less).
class ImageUiFadeInEffect : public ImageUiEffect {
public:
    float duration = 0;
    float delay = 1;

    void Awake() override;
    void Action() override;
    void FadeIn();
};

// The same towards alpha 1 (a cover closing in); it also switches its image on at creation.
class ImageUiFadeOutEffect : public ImageUiEffect {
public:
    float duration = 0;
    float delay = 1;

    void Awake() override;
    void Action() override;
    void FadeOut();
};

}  // namespace UI::Effect
