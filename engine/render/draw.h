#pragma once
// Drawing primitives on the renderer's current target (the screen, or a render texture while a
// camera draws into it). Cameras use them for the world; the interface toolkit uses them for its
// images at Phase::Draw order 100, when the target is the screen again.
// Coordinates are pixels of the target from its top-left corner, y down.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine::render {

struct Quad {
    Rect source;                 // texels from the texture's top-left; empty means the whole texture
    Rect dest;                   // target pixels from its top-left
    float rotation = 0;          // degrees, counter-clockwise as in the world, about `pivot`
    Vec2 pivot{0.5f, 0.5f};      // in `dest`, 0..1 from its top-left
    bool flipX = false, flipY = false;
    Color tint = Color::White();  // multiplies the texels (and the material's colour)
    const Material* material = nullptr;  // null: Normal
};

// A textured quad with a material: a picture, a sprite sheet's texture or a render texture.
void DrawTexturedQuad(Texture& texture, const Quad& quad);
// The quad's source becomes the sprite's rectangle.
void DrawSpriteQuad(const Sprite& sprite, Quad quad);
void FillRect(const Rect& dest, Color color);

// Triangles with per-vertex colour (lines, particles); texture may be null for flat colour.
struct Vertex {
    Vec2 position;  // target pixels
    Color color = Color::White();
    Vec2 uv;        // 0..1 of the texture
};
void DrawTriangles(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices);

// A 1x1 white texture for flat quads.
Texture& WhiteTexture();

// Pictures made by the texel rules, kept while their source and parameters stay the same.
int MaterialCacheSize();
void ClearMaterialCache();

}  // namespace engine::render
