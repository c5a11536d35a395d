#pragma once
// Interface trees built in code for tests. The test screen is 960x540 pixels and canvases use the
// 1920x1080 reference, so one pixel is two canvas units.
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace testing_support {

inline engine::GameObject* MakeCanvas(const std::string& name = "Canvas") {
    engine::GameObject* o = engine::World::CreateGameObject(name);
    o->AddComponent<engine::ui::Canvas>();
    return o;
}

// A rectangle pinned at the parent's centre, placed by its centre (canvas units).
inline engine::GameObject* MakeRect(engine::GameObject* parent, const std::string& name, engine::Vec2 position,
                                    engine::Vec2 size) {
    engine::GameObject* o = engine::World::CreateGameObject(name, parent);
    auto* rt = o->AddComponent<engine::ui::RectTransform>();
    rt->sizeDelta = size;
    rt->setAnchoredPosition(position);
    return o;
}

inline engine::ui::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vec2 position,
                                    engine::Vec2 size, engine::Color color = engine::Color::White()) {
    auto* image = MakeRect(parent, name, position, size)->AddComponent<engine::ui::Image>();
    image->color = color;
    return image;
}

inline engine::ui::Button* MakeButton(engine::GameObject* parent, const std::string& name, engine::Vec2 position,
                                      engine::Vec2 size = {200, 80}) {
    engine::GameObject* o = MakeImage(parent, name, position, size)->gameObject();
    return o->AddComponent<engine::ui::Button>();
}

// Screen pixels (y up) of a canvas point given from the canvas centre.
inline engine::Vec2 ScreenOf(engine::Vec2 fromCentre) { return {480 + fromCentre.x / 2, 270 + fromCentre.y / 2}; }

}  // namespace testing_support
