#pragma once
// Draws one sprite with its pivot at the object's position, scaled and rotated with the object.
// Flip with flipX/flipY or a negative scale. Scene data:
//   {"type": "SpriteRenderer", "fields": {"sprite": "sprites/hero.json#hero_idle_0", "color": "#ffffff",
//     "material": "materials/Dissolve.json", "flipX": false, "sortingLayer": 0, "sortingOrder": 0}}
// The property "sprite" (a shared sprite) is registered so that code can set it by name.
#include <memory>

#include "engine/render/renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    std::shared_ptr<Sprite> GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }

    void Draw(const WorldView& view) override;
    bool WorldBounds(Vec2& min, Vec2& max) const override;
};

}  // namespace engine
