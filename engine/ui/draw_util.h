#pragma once
// Drawing pieces shared by the interface graphics: part of a textured (or plain) rectangle, and a
// triangle fan over it. A part is given in the rectangle's unit space (u right, v up, 0..1).
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

struct QuadSource {
    Texture* picture = nullptr;  // an engine texture: sprite sheets, pictures, render textures
    SDL_Texture* raw = nullptr;  // or a renderer texture of our own (rendered text); none: plain colour
    Rect texels;                 // region of the texture, from its top-left
    int textureWidth = 1, textureHeight = 1;
    bool textured() const { return picture || raw; }
};

struct QuadTarget {
    Rect screen;  // pixels from the top-left
    bool flipX = false, flipY = false;
};

struct UnitRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
void DrawPart(const DrawContext& ctx, const QuadSource& src, const QuadTarget& dst, float u0, float v0, float u1, float v1,
              Color color, const Material* material = nullptr);
// The texture part `from` drawn into the target part `to` (nine-slice pieces).
void DrawMapped(const DrawContext& ctx, const QuadSource& src, const QuadTarget& dst, UnitRect from, UnitRect to,
                Color color, const Material* material = nullptr);
// A fan around fan[0] through the other points, all in unit space.
void DrawFan(const DrawContext& ctx, const QuadSource& src, const QuadTarget& dst, const std::vector<Vec2>& fan, Color color);

}  // namespace engine::ui
