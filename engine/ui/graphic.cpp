/*
 * Converts canvas rectangles to target pixels and works out the colour a graphic is drawn with.
 * The tint is computed from the clock whenever it is read, so a fade needs no update per frame.
 */
#include "engine/ui/graphic.h"

#include <SDL.h>

#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/render/backend.h"

namespace engine::ui {

Rect DrawContext::ToScreen(const Rect& r) const {
    float ox = placed ? origin.x : 0.0f;
    float oy = placed ? origin.y : static_cast<float>(render::ScreenHeight());
    // The top edge becomes y because target pixels run downwards: on a 1080 pixel high screen at
    // scale 2, y 10 and height 50 give 1080 - 120 = 960, with height 100.
    return {ox + r.x * scale, oy - (r.y + r.height) * scale, r.width * scale, r.height * scale};
}

void DrawContext::ApplyClip() const {
    if (!renderer) return;
    if (!clipped) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    SDL_Rect c{static_cast<int>(clip.x), static_cast<int>(clip.y), static_cast<int>(clip.width + 0.5f),
               static_cast<int>(clip.height + 0.5f)};
    if (c.w <= 0 || c.h <= 0) c = {0, 0, 0, 0};
    SDL_RenderSetClipRect(renderer, &c);
}

void Graphic::CrossFadeColor(Color target, float duration) {
    // Must be read before the other fields change, so that a fade interrupted halfway continues
    // from the colour on show.
    tintFrom_ = tint();
    tintTo_ = target;
    fadeStart_ = Time::unscaledTime();
    fadeDuration_ = duration;
}

Color Graphic::tint() const {
    // Zero or negative durations apply the target at once and avoid the division.
    if (fadeDuration_ <= 0) return tintTo_;
    float t = Clamp01(static_cast<float>((Time::unscaledTime() - fadeStart_) / fadeDuration_));
    return {Lerp(tintFrom_.r, tintTo_.r, t), Lerp(tintFrom_.g, tintTo_.g, t), Lerp(tintFrom_.b, tintTo_.b, t),
            Lerp(tintFrom_.a, tintTo_.a, t)};
}

Color Graphic::drawColor(const DrawContext& ctx) const {
    Color t = tint();
    return {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a * ctx.alpha};
}

MIMIC_REGISTER(Graphic) {
    type.field("color", &Graphic::color)
        .field("raycastTarget", &Graphic::raycastTarget)
        .field("material", &Graphic::material)
        .property("material", &Graphic::getMaterial, &Graphic::setMaterial);
}

}  // namespace engine::ui
