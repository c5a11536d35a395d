/*
 * Walks a canvas depth first, parents before children, and hands the visitor each object's
 * rectangle with the alpha, raycast and clip state gathered on the way down. RaycastTop uses the
 * same walk to find the object under a point, so it sees the same rectangles and clipping as any
 * other visitor.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/reflect/registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

namespace engine::ui {
namespace {
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give size 0 instead of a negative one: 0..10 and 20..25 give
    // width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The state is passed by value, so what one child's groups and masks change never reaches its
// siblings.
void Walk(GameObject* o, const ResolvedRect& r, TreeState state, const TreeVisitor& visit) {
    Parts parts = PartsOf(o);
    for (int i = 0; i < parts.groupCount; ++i) {
        CanvasGroup* g = parts.groups[i];
        if (!g->enabled()) continue;
        // Such a group replaces what came from above: under a parent alpha of 0.5, its own 0.5
        // stays 0.5 instead of becoming 0.25.
        if (g->ignoreParentGroups) {
            state.alpha = g->alpha;
            state.blocksRaycasts = g->blocksRaycasts;
        } else {
            state.alpha *= g->alpha;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        }
    }
    visit(o, r, state, parts);
    // Applied after the visit, so a mask clips its children but not the graphics on its own
    // object.
    if (RectMask2D* m = parts.mask; m && m->enabled()) {
        Rect own = r.world();
        state.clip = state.clipped ? Intersect(state.clip, own) : own;
        state.clipped = true;
    }
    for (std::size_t i = 0; i < o->children().size(); ++i) {
        GameObject* child = o->children()[i].get();
        if (!child->activeSelf() || child->isDestroying()) continue;
        Walk(child, RectTransform::ResolveChild(r, child), state, visit);
    }
}
}  // namespace

void WalkCanvas(Canvas* canvas, const TreeVisitor& visit) {
    if (!canvas || !canvas->isActiveAndEnabled()) return;
    GameObject* root = canvas->gameObject();
    Walk(root, RectTransform::Resolve(root), TreeState{}, visit);
}

GameObject* RaycastTop(Vec2 screen) {
    // Screen canvases from the top down, then the world-space canvases that take pointer events.
    auto canvases = Canvas::AllSorted();
    // The walk order puts the front last, so it is reversed to test the front canvas first.
    std::reverse(canvases.begin(), canvases.end());
    auto world = Canvas::AllWorld();
    std::erase_if(world, [](Canvas* c) { return !c->raycastInWorld; });
    canvases.insert(canvases.end(), world.rbegin(), world.rend());
    for (Canvas* canvas : canvases) {
        if (!canvas->raycasting) continue;
        Vec2 p = canvas->ScreenToCanvas(screen);
        GameObject* hit = nullptr;
        WalkCanvas(canvas, [&](GameObject* o, const ResolvedRect& r, const TreeState& s, const Parts& parts) {
            // Skips this object only; the walk still reaches its children, where a group that
            // ignores its parents can take raycasts again.
            if (!s.blocksRaycasts) return;
            if (s.clipped && !s.clip.contains(p)) return;
            for (int i = 0; i < parts.graphicCount; ++i) {
                Graphic* g = parts.graphics[i];
                // Later hits overwrite earlier ones, so a child wins over its parent and a later
                // sibling over an earlier one.
                if (g->raycastTarget && g->isActiveAndEnabled() && g->Hit(p, r)) hit = o;
            }
        });
        if (hit) return hit;
    }
    return nullptr;
}

MIMIC_REGISTER(RectMask2D) {}

}  // namespace engine::ui
