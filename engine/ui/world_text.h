#pragma once
// A text label in the world (damage numbers, names over actors): placed at its object's position,
// `size` world units per line of text, drawn after the world and before the interface, by sorting
// layer, then sorting order. Where the world lies on screen comes from the main camera (or a projector set by code);
// without a camera, the object tagged "MainCamera" is taken as one showing 10 world units of
// height.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"

struct SDL_Renderer;

namespace engine::ui {

class WorldText : public Component {
public:
    std::string text;
    float size = 0.5f;  // world units per line
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    int sortingLayer = 0;  // a named sorting layer's value (see engine/render/sorting_layers.h)
    int sortingOrder = 0;

    std::string sortingLayerName() const;
    void setSortingLayerName(std::string name);
    std::string getText() const { return text; }
    void setText(std::string t) { text = std::move(t); }

    // World point -> screen pixels from the top-left, and screen pixels per world unit.
    using Projector = std::function<bool(Vec3 world, Vec2& screen, float& pixelsPerUnit)>;
    static void SetProjector(Projector p);
    static bool Project(Vec3 world, Vec2& screen, float& pixelsPerUnit);

    void DrawNow(SDL_Renderer* renderer);

    WorldText() { ++live_; }
    ~WorldText() override { --live_; }
    static int live() { return live_; }  // a frame without any skips the scene walk

private:
    static inline int live_ = 0;
};

}  // namespace engine::ui
