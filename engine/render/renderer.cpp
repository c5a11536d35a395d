/*
 * Turns world-space sprites into pixel quads and keeps the base state shared by everything a
 * camera draws. DrawSprite builds a world box around the pivot, maps two opposite corners to
 * pixels and hands the quad to the render backend; SpriteBounds uses the same box, so culling and
 * drawing agree for unrotated sprites. Renderers enter a global list when constructed and leave it
 * when destroyed.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/registry.h"
#include "engine/render/draw.h"
#include "engine/render/sorting_layers.h"

namespace engine {
namespace {
// A function-local static exists from the first call on, so renderers can register whatever the
// order of static initialisation.
std::vector<Renderer*>& List() {
    static std::vector<Renderer*> list;
    return list;
}

struct SpriteBox {
    float left, right, bottom, top;
    bool flipX, flipY;
};
// The pivot fraction is mirrored with the picture, so the pivot point stays at p. A 1 by 2 unit
// sprite with pivot x 0.25 and scale x -2 has w = 2 and px = 0.75, and spans p.x - 1.5 to p.x +
// 0.5.
SpriteBox Box(const Sprite& s, Vec2 p, Vec2 scale, bool flipX, bool flipY) {
    Vec2 size = s.worldSize();
    float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
    // A flip and a negative scale cancel each other out.
    bool fx = flipX != (scale.x < 0), fy = flipY != (scale.y < 0);
    float px = fx ? 1 - s.pivot.x : s.pivot.x;
    float py = fy ? 1 - s.pivot.y : s.pivot.y;
    return {p.x - px * w, p.x + (1 - px) * w, p.y - py * h, p.y + (1 - py) * h, fx, fy};
}
}  // namespace

void WorldView::DrawSprite(const Sprite& sprite, Vec2 position, float rotation, Vec2 scale, Color tint,
                           const Material* material, bool flipX, bool flipY) const {
    // A zero scale would otherwise show as a one-pixel line, or divide by zero in the rotated
    // pivot below.
    if (!sprite.texture || scale.x == 0 || scale.y == 0) return;
    SpriteBox b = Box(sprite, position, scale, flipX, flipY);
    Vec2 tl = WorldToPixel({b.left, b.top}), br = WorldToPixel({b.right, b.bottom});
    render::Quad q;
    if (rotation == 0) {
        // Edges are rounded, not position and size: neighbours sharing an edge at 10.4 both put it
        // at 10, leaving no gap. A sprite's width can therefore vary by a pixel as it moves, but
        // never drops below 1.
        float x0 = std::round(tl.x), y0 = std::round(tl.y), x1 = std::round(br.x), y1 = std::round(br.y);
        q.dest = {x0, y0, std::max(1.0f, x1 - x0), std::max(1.0f, y1 - y0)};
    } else {
        q.dest = {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
        q.rotation = rotation;
        Vec2 pivotPx = WorldToPixel(position);
        // The pivot is passed as a fraction of the quad from its top-left, y down, unlike the
        // sprite's own pivot.
        q.pivot = {(pivotPx.x - tl.x) / q.dest.width, (pivotPx.y - tl.y) / q.dest.height};
    }
    q.flipX = b.flipX;
    q.flipY = b.flipY;
    q.tint = tint;
    q.material = material;
    render::DrawSpriteQuad(sprite, q);
}

void WorldView::SpriteBounds(const Sprite& sprite, Vec2 position, Vec2 scale, Vec2& min, Vec2& max) {
    SpriteBox b = Box(sprite, position, scale, false, false);
    min = {b.left, b.bottom};
    max = {b.right, b.top};
}

Renderer::Renderer() { List().push_back(this); }
// The list holds raw pointers, so leaving it here prevents dangling entries. Code looping over
// All() must not create or destroy renderers meanwhile, as that changes the vector.
Renderer::~Renderer() { std::erase(List(), this); }

const std::vector<Renderer*>& Renderer::All() { return List(); }

std::shared_ptr<Material> Renderer::material() {
    // The copy replaces sharedMaterial itself, so GetSharedMaterial returns it from then on.
    if (sharedMaterial && sharedMaterial->isAsset()) sharedMaterial = sharedMaterial->Clone();
    return sharedMaterial;
}

std::string Renderer::sortingLayerName() const { return SortingLayers::NameOf(sortingLayer); }
void Renderer::setSortingLayerName(std::string name) {
    SetSortingLayerByName(sortingLayer, name, gameObject() ? gameObject()->path() : std::string("a renderer"));
}

float Renderer::SortY() const { return gameObject() ? gameObject()->position().y : 0.0f; }

bool Renderer::IsDrawable() const { return hasAwoken() && !isDestroying() && isActiveAndEnabled(); }

MIMIC_REGISTER(Renderer) {
    // Both data fields write the same integer, one from a number and the other by looking up a
    // name.
    type.field("sortingLayer", &Renderer::sortingLayer)
        .fieldWith<SortingLayerNameIO>("sortingLayerName", &Renderer::sortingLayer)
        .field("sortingOrder", &Renderer::sortingOrder)
        .property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::setSortingLayerName)
        .field("material", &Renderer::sharedMaterial)
        .property("material", &Renderer::GetSharedMaterial, &Renderer::setMaterial);
}

}  // namespace engine
