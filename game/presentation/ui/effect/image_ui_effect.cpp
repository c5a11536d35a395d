/*
 * Drives the two image fades through one base class. Awake takes the image, Start may call Action,
 * and Action either fades at once or starts a routine that does so after the delay. Both paths end
 * in the base's Fade, which owns the single running tween. The fade runs on the real clock, so
 * slowed game time stretches the delay but not the fade.
 */
#include "game/presentation/ui/effect/image_ui_effect.h"

#include "engine/reflect/registry.h"
#include "engine/routine/routine.h"
#include "engine/tween/shortcuts.h"

namespace tw = engine::tween;

namespace UI::Effect {
namespace {
// The delay is compared as a double: 0.1 stored as a float is a little more than 0.1, so it waits.
bool WaitsFirst(float delay) { return static_cast<double>(delay) > 0.1; }

// Holds a Ref because the component may be destroyed during the wait; then nothing is called. The
// action is a plain function pointer, so the lambdas passed in cannot capture and must get their
// object from the argument.
engine::Routine After(float seconds, engine::Ref<engine::Component> owner, void (*act)(engine::Component*)) {
    co_await engine::WaitForSeconds(seconds);
    if (engine::Component* c = owner.get()) act(c);
}

}  // namespace

// Stops only this effect's own running fade, then fades.
void ImageUiEffect::Fade(float alpha, float duration) {
    engine::ui::Image* image = _image.get();
    if (!image) return;
    // Killed before the handle is overwritten; otherwise the old tween would go on and both would
    // write the alpha.
    _fade.Kill();
    _fade = tw::FadeTo(image, alpha, duration).SetClock(tw::Clock::Real);
}

void ImageUiEffect::Awake() { _image.reset(GetComponent<engine::ui::Image>()); }

void ImageUiEffect::Start() {
    if (startTrigger) Action();
}

void ImageUiFadeInEffect::Awake() {
    // The base call must come first, since it fills _image.
    ImageUiEffect::Awake();
    if (engine::ui::Image* i = _image.get()) i->setEnabled(true);
}

// A waiting call is not cancelled by another. Two calls give two fades in turn, the later one
// stopping the earlier and going on from the current alpha. Calling FadeIn directly skips the
// delay.
void ImageUiFadeInEffect::Action() {
    if (!WaitsFirst(delay)) {
        FadeIn();
        return;
    }
    StartRoutine(After(delay, engine::Ref<engine::Component>(this),
                       [](engine::Component* c) { static_cast<ImageUiFadeInEffect*>(c)->FadeIn(); }));
}

void ImageUiFadeInEffect::FadeIn() { Fade(0, duration); }

void ImageUiFadeOutEffect::Awake() {
    ImageUiEffect::Awake();
    if (engine::ui::Image* i = _image.get()) i->setEnabled(true);
}

// Same delay rule as the fade to 0. Both effects on one object keep separate tweens, so starting
// one does not stop the other.
void ImageUiFadeOutEffect::Action() {
    if (!WaitsFirst(delay)) {
        FadeOut();
        return;
    }
    StartRoutine(After(delay, engine::Ref<engine::Component>(this),
                       [](engine::Component* c) { static_cast<ImageUiFadeOutEffect*>(c)->FadeOut(); }));
}

void ImageUiFadeOutEffect::FadeOut() { Fade(1, duration); }

}  // namespace UI::Effect

MIMIC_REGISTER_NAMED(UI::Effect::ImageUiEffect, "ImageUiEffect") { type.field("startTrigger", &UI::Effect::ImageUiEffect::startTrigger); }
MIMIC_REGISTER_NAMED(UI::Effect::ImageUiFadeInEffect, "ImageUiFadeInEffect") {
    type.base<UI::Effect::ImageUiEffect>()
        .field("duration", &UI::Effect::ImageUiFadeInEffect::duration)
        .field("delay", &UI::Effect::ImageUiFadeInEffect::delay)
        .method("Action", &UI::Effect::ImageUiFadeInEffect::Action)
        .method("FadeIn", &UI::Effect::ImageUiFadeInEffect::FadeIn);
}
MIMIC_REGISTER_NAMED(UI::Effect::ImageUiFadeOutEffect, "ImageUiFadeOutEffect") {
    type.base<UI::Effect::ImageUiEffect>()
        .field("duration", &UI::Effect::ImageUiFadeOutEffect::duration)
        .field("delay", &UI::Effect::ImageUiFadeOutEffect::delay)
        .method("Action", &UI::Effect::ImageUiFadeOutEffect::Action)
        .method("FadeOut", &UI::Effect::ImageUiFadeOutEffect::FadeOut);
}
