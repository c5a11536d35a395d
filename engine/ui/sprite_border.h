#pragma once
// Nine-slice borders of interface sprites: `border` [left, bottom, right, top] in texels, as the
// sprite sheets list it (sprites/<sheet>.json). Read from the sheet once per sprite.
#include "engine/render/sprite.h"

namespace engine::ui {

struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

SliceBorder BorderOf(const Sprite& sprite);

}  // namespace engine::ui
