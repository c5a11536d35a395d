#pragma once
// The root of an interface tree. Its size is in canvas units: with ScaleWithScreenSize the screen
// is matched to the reference resolution (by width, by height, or between them in log scale), so
// a layout made for 1920x1080 fills any screen. Canvases draw over the world in sorting order.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/enum_json.h"
#include "engine/ui/ui_parts.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
MIMIC_ENUM_NAMES(ScaleMode, {ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                 {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})

class Canvas : public UIPart {
public:
    Canvas() : UIPart(kCanvas) {}
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;  // 0 matches the width, 1 the height
    float scaleFactor = 1;            // for ConstantPixelSize
    int sortingOrder = 0;
    bool raycasting = true;           // pointer events reach this canvas's graphics

    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels per canvas unit.
    float scale() const;
    // Canvas units.
    Vec2 size() const;

    // Active canvases, lowest sorting order first (ties in scene order).
    static std::vector<Canvas*> AllSorted();
    // The canvas an object is drawn on: the nearest one at or above it.
    static Canvas* Of(const GameObject* o);
};

}  // namespace engine::ui
