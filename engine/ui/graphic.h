#pragma once
// Base of everything the interface draws (images, raw images, texts): a colour, whether the
// pointer can hit it, an optional material (images and raw images), and the tint that selectables' colour transitions
// fade on the real clock (multiplied with the colour when drawn, so code that sets the colour
// and the transition do not fight).
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_parts.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;

namespace engine::ui {

struct DrawContext {
    SDL_Renderer* renderer = nullptr;
    float scale = 1;   // target pixels per canvas unit
    float alpha = 1;   // interaction groups' alpha
    bool clipped = false;
    Rect clip;         // target pixels from the top-left, when clipped
    // Target pixels (from the top-left) of the canvas point (0, 0), when `placed`; otherwise the
    // screen's bottom-left corner (screen canvases).
    bool placed = false;
    Vec2 origin;
    // Canvas units (y up) to target pixels from the top-left.
    Rect ToScreen(const Rect& canvasRect) const;
    void ApplyClip() const;
};

class Graphic : public UIPart {
public:
    Graphic() : UIPart(kGraphic) {}
    Color color = Color::White();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;  // none: drawn plainly (see engine/render/material.h)

    std::shared_ptr<Material> getMaterial() const { return material; }
    void setMaterial(std::shared_ptr<Material> m) { material = std::move(m); }

    // The transition tint, fading over `duration` real seconds from its current value.
    void CrossFadeColor(Color target, float duration);
    Color tint() const;
    // Colour and tint and the groups' alpha, as drawn.
    Color drawColor(const DrawContext& ctx) const;

    virtual void Draw(DrawContext& ctx, const ResolvedRect& r) = 0;
    // Whether a point in canvas units hits the graphic (its rectangle by default).
    virtual bool Hit(Vec2 canvasPoint, const ResolvedRect& r) const { return r.world().contains(canvasPoint); }

private:
    Color tintFrom_ = Color::White();
    Color tintTo_ = Color::White();
    double fadeStart_ = 0;
    float fadeDuration_ = 0;
};

}  // namespace engine::ui
