#pragma once
// The root of an interface tree. Its size is in canvas units: with ScaleWithScreenSize the screen
// is matched to the reference resolution (by width, by height, or between them in log scale), so
// a layout made for 1920x1080 fills any screen. Screen canvases draw over the world in sorting
// order.
//
// A world-space canvas is a rectangle in the world instead: the RectTransform on its object gives
// its size and pivot in the object's units, placed at the object's position and scaled by its
// world scale (a sizeDelta of 200x100 under a scale of 0.01 covers 2x1 world units). It moves,
// scales and mirrors with its object (a negative scale mirrors the layout and the pictures; text
// stays readable; rotation is not followed). Cameras draw it in the world pass, sorted with the
// renderers by its sorting layer, its sortingOrder and its y. It takes no pointer events unless
// raycastInWorld is set (seen through the main camera, below every screen canvas).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/enum_json.h"
#include "engine/ui/ui_parts.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
MIMIC_ENUM_NAMES(ScaleMode, {ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                 {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})

// ScreenSpaceOverlay: over the world, sized to the screen. WorldSpace: a rectangle in the world.
enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };
MIMIC_ENUM_NAMES(RenderMode, {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                 {RenderMode::WorldSpace, "WorldSpace"})

class Canvas : public UIPart {
public:
    Canvas() : UIPart(kCanvas) {}
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;  // 0 matches the width, 1 the height
    float scaleFactor = 1;            // for ConstantPixelSize
    int sortingOrder = 0;
    bool raycasting = true;           // pointer events reach this canvas's graphics
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingLayer = 0;             // world space: a named sorting layer's value
    bool raycastInWorld = false;      // world space: pointer events reach it too

    bool isWorldSpace() const { return renderMode == RenderMode::WorldSpace; }
    std::string sortingLayerName() const;
    void setSortingLayerName(std::string name);

    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels per canvas unit (world space: per world unit through the main camera, before
    // the object's scale).
    float scale() const;
    // Canvas units.
    Vec2 size() const;
    // Resolved canvas rectangles (ResolvedRect::world()) to screen pixels from the bottom-left and
    // back. A world-space canvas's units are world units from its object's position.
    Rect CanvasToScreen(const Rect& canvasRect) const;
    Vec2 ScreenToCanvas(Vec2 screen) const;

    // Active screen-space canvases, lowest sorting order first (ties in scene order).
    static std::vector<Canvas*> AllSorted();
    // Active world-space canvases, lowest sorting layer and order first.
    static std::vector<Canvas*> AllWorld();
    // The canvas an object is drawn on: the nearest one at or above it.
    static Canvas* Of(const GameObject* o);
};

}  // namespace engine::ui
