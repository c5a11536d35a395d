#pragma once
// Walks a canvas's tree in drawing order (parents before children, children in order) with the
// resolved rectangle of each active object, the interaction groups' alpha and raycast blocking,
// and the clip of any rectangle masks above it.
#include <functional>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_parts.h"

namespace engine::ui {

struct TreeState {
    float alpha = 1;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;  // canvas units
};

using TreeVisitor = std::function<void(GameObject*, const ResolvedRect&, const TreeState&, const Parts&)>;
void WalkCanvas(Canvas* canvas, const TreeVisitor& visit);

// The top-most raycast target under a screen point (pixels, y up) over every canvas.
GameObject* RaycastTop(Vec2 screen);

}  // namespace engine::ui
