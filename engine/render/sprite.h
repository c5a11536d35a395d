#pragma once
// A sprite: a rectangle of a texture with a pivot and a number of texels per world unit.
// Sprite sheets are assets/sprites/<sheet>.png with <sheet>.json:
//   {"texelsPerUnit": 16, "sprites": {"hero_idle_0": {"rect": [x, y, w, h], "pivot": [0.5, 0]}}}
// rect in texels from the top-left, pivot in 0..1 of the rect from its bottom-left.
// A sprite asset path is "sprites/<sheet>.json#<spriteName>".
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;             // texels, from the texture's top-left
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 16;

    Vec2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit);
};

// Loads "sprites/<sheet>.json#<name>" (the sheet is read once).
std::shared_ptr<Sprite> LoadSprite(const std::string& path);

}  // namespace engine
