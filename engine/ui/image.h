#pragma once
// An interface image: a sprite (or a plain colour rectangle without one) drawn over its rect.
// Filled images show part of it: horizontally, vertically or radially by fillAmount (the
// cool-down cover). Sliced images keep their sprite's border at a fixed size; tiled ones repeat
// the sprite at its own size (100 canvas units per sprite unit, divided by the multiplier).
#include <memory>

#include "engine/reflect/enum_json.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
MIMIC_ENUM_NAMES(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Tiled, "Tiled"},
                 {ImageType::Filled, "Filled"})
// Radial90 and Radial180 fill like Radial360.
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
MIMIC_ENUM_NAMES(FillMethod, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},
                 {FillMethod::Radial90, "Radial90"}, {FillMethod::Radial180, "Radial180"},
                 {FillMethod::Radial360, "Radial360"})

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;  // sliced borders: canvas units per texel = 100 / ppu / this

    std::shared_ptr<Sprite> getSprite() const { return sprite; }
    void setSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    void setFillAmount(float v) { fillAmount = Clamp01(v); }

    void Draw(DrawContext& ctx, const ResolvedRect& r) override;
};

}  // namespace engine::ui
