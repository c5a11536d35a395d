#pragma once
// The layout rectangle of an interface object, relative to its parent's rectangle:
//   anchors (min, max) are fractions of the parent rectangle; equal anchors pin a point, apart they
//   stretch; sizeDelta is the size beyond the anchor box; pivot (0..1 of the rectangle) is the
//   point that anchoredPosition places, measured from the anchor reference point.
// The object's transform keeps its role: its local scale scales the rectangle and its children,
// and its local position is kept in step with anchoredPosition (code that moves the local
// position moves the rectangle). Objects under a canvas without a RectTransform stretch over
// their parent. Layout is resolved on demand from the canvas down, so it is always current.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_parts.h"

namespace engine::ui {

class Canvas;

// A resolved rectangle: in canvas units, y up, origin at the canvas's bottom-left corner.
struct ResolvedRect {
    Vec2 pivotWorld;   // where the pivot lies
    Vec2 size;         // unscaled size
    Vec2 scale{1, 1};  // accumulated local scales
    Vec2 pivot{0.5f, 0.5f};
    Canvas* canvas = nullptr;
    // Axis-aligned bounds, scale applied (a negative scale mirrors; bounds stay ordered).
    Rect world() const;
    Vec2 center() const;
};

class RectTransform : public UIPart {
public:
    RectTransform() : UIPart(kRect) {}
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition();
    void setAnchoredPosition(Vec2 p);
    // The rectangle in the object's own space, relative to its pivot (x, y = lower-left corner).
    Rect rect();
    // Canvas units and screen pixels (y up).
    Rect worldRect();
    Rect screenRect();
    ResolvedRect resolved();

    void Awake() override;

    static RectTransform* Of(const GameObject* o);
    // Resolves any object's rectangle (with or without a RectTransform).
    static ResolvedRect Resolve(GameObject* o);
    // A child's rectangle from its parent's.
    static ResolvedRect ResolveChild(const ResolvedRect& parent, GameObject* child);
    // Screen pixels (y up) to the rectangle's own space (relative to its pivot); false off-canvas.
    static bool ScreenPointToLocal(GameObject* o, Vec2 screen, Vec2& local);
    static bool RectangleContainsScreenPoint(GameObject* o, Vec2 screen);

    Vec2 anchoredPositionData;  // as read from data; the live value is kept in step with the transform

private:
    friend struct RectSync;
    bool synced_ = false;
    Vec3 appliedLocal_;
};

}  // namespace engine::ui
