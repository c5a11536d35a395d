#pragma once
// Base of everything a camera draws in the world: sprites, tilemaps, particles, lines, and any
// other module's world drawing). Cameras draw the renderers whose object's layer is in their
// culling mask, ordered by sorting layer (named in layers.json, see sorting_layers.h), then sorting
// order, then world y (lower y in front, as a top-down game wants).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {

// The mapping a camera gives its renderers: world units to its target's pixels.
struct WorldView {
    Vec2 centre;               // world point at the middle of the target
    float pixelsPerUnit = 1;   // target pixels per world unit
    int width = 1, height = 1; // target size in pixels

    // Target pixels from the top-left, y down.
    Vec2 WorldToPixel(Vec2 world) const {
        return {(world.x - centre.x) * pixelsPerUnit + width * 0.5f, height * 0.5f - (world.y - centre.y) * pixelsPerUnit};
    }
    Vec2 visibleMin() const { return {centre.x - width * 0.5f / pixelsPerUnit, centre.y - height * 0.5f / pixelsPerUnit}; }
    Vec2 visibleMax() const { return {centre.x + width * 0.5f / pixelsPerUnit, centre.y + height * 0.5f / pixelsPerUnit}; }
    bool Overlaps(Vec2 min, Vec2 max) const {
        Vec2 lo = visibleMin(), hi = visibleMax();
        return max.x >= lo.x && min.x <= hi.x && max.y >= lo.y && min.y <= hi.y;
    }
    // A sprite with its pivot at a world point, rotated (degrees, counter-clockwise) about it; a
    // negative scale mirrors like the flips. Edges are snapped to whole pixels so that tiles meet.
    void DrawSprite(const Sprite& sprite, Vec2 position, float rotation, Vec2 scale, Color tint,
                    const Material* material, bool flipX = false, bool flipY = false) const;
    // World box of a sprite drawn as above (rotation ignored), for culling.
    static void SpriteBounds(const Sprite& sprite, Vec2 position, Vec2 scale, Vec2& min, Vec2& max);
};

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    int sortingLayer = 0;  // the layer's value: "Default" is 0 (see sorting_layers.h)
    int sortingOrder = 0;
    std::string sortingLayerName() const;
    void setSortingLayerName(std::string name);
    // The material as set in data or by setMaterial; may be a shared asset.
    std::shared_ptr<Material> sharedMaterial;

    // This renderer's own material: a shared asset is copied on first use, so parameter changes
    // stay on this renderer. Null when it has none.
    std::shared_ptr<Material> material();
    void setMaterial(std::shared_ptr<Material> m) { sharedMaterial = std::move(m); }
    std::shared_ptr<Material> GetSharedMaterial() const { return sharedMaterial; }

    virtual void Draw(const WorldView& view) = 0;
    // The y the painter's order compares (the object's world y by default).
    virtual float SortY() const;
    // World box for culling; false when the renderer cannot tell (it is then always drawn).
    virtual bool WorldBounds(Vec2& min, Vec2& max) const {
        (void)min;
        (void)max;
        return false;
    }
    // Drawn by cameras: enabled, awake, on an active object.
    bool IsDrawable() const;

    // Every live renderer, in creation order.
    static const std::vector<Renderer*>& All();
};

}  // namespace engine
