/*
 * Turns anchors, pivots and size deltas into rectangles by walking up to the nearest canvas, or to
 * the screen if there is none, and computing each child from its parent on the way back down.
 * Resolving is not a pure read: it also writes the object's local position, or takes a changed one
 * back into anchoredPositionData. The getters, the setter and the pointer tests all go through
 * Resolve, so they share this syncing.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/reflect/registry.h"
#include "engine/render/backend.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

Rect ResolvedRect::world() const {
    Vec2 extent{size.x * scale.x, size.y * scale.y};
    // A negative scale makes the extent negative, which puts b below or left of a; the min and abs
    // below restore the order.
    Vec2 a{pivotWorld.x - pivot.x * extent.x, pivotWorld.y - pivot.y * extent.y};
    Vec2 b = a + extent;
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(extent.x), std::abs(extent.y)};
}

Vec2 ResolvedRect::center() const {
    Rect r = world();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

RectTransform* RectTransform::Of(const GameObject* o) { return PartsOf(o).rect; }

namespace {
ResolvedRect ScreenRoot(Canvas* canvas) {
    ResolvedRect r;
    r.canvas = canvas;
    r.size = canvas ? canvas->size() : Vec2{float(render::ScreenWidth()), float(render::ScreenHeight())};
    // The default pivot of 0.5 together with a pivotWorld at half the size puts the lower-left
    // corner at the origin.
    r.pivotWorld = r.size * 0.5f;
    return r;
}

// A world-space canvas: its pivot at its object's position (the origin of its units), its
// rectangle scaled (and mirrored) by the object's world scale.
ResolvedRect WorldRoot(Canvas* canvas) {
    ResolvedRect r;
    r.canvas = canvas;
    r.size = canvas->size();
    if (RectTransform* rt = PartsOf(canvas->gameObject()).rect) r.pivot = rt->pivot;
    Vec3 s = canvas->gameObject()->lossyScale();
    r.scale = {s.x, s.y};
    return r;
}
}  // namespace

// Keeps anchoredPosition and the transform's local position in step: a local position written by
// code since the last resolve moves the rectangle; otherwise anchoredPosition places the object.
struct RectSync {
    static Vec2 Place(RectTransform& rt, Vec2 anchorRef) {
        GameObject* o = rt.gameObject();
        Vec3 local = o->localPosition();
        // Before the first sync the stored data wins. Later, a local position that differs from
        // the last one applied was moved from outside: local x 30 with a reference of 10 becomes
        // anchored x 20.
        if (rt.synced_ && !(local == rt.appliedLocal_)) rt.anchoredPositionData = local.xy() - anchorRef;
        Vec2 placed = anchorRef + rt.anchoredPositionData;
        // Layout decides only x and y; the depth set on the transform is kept.
        Vec3 next{placed.x, placed.y, local.z};
        if (!(next == local)) o->setLocalPosition(next);
        rt.appliedLocal_ = next;
        rt.synced_ = true;
        return placed;
    }
};

ResolvedRect RectTransform::ResolveChild(const ResolvedRect& parent, GameObject* child) {
    RectTransform* rt = Of(child);
    // These defaults stretch an object without a RectTransform over its parent; its local position
    // then acts as an offset from the parent's centre.
    Vec2 aMin{0, 0}, aMax{1, 1}, piv{0.5f, 0.5f}, delta{0, 0};
    if (rt) {
        aMin = rt->anchorMin;
        aMax = rt->anchorMax;
        piv = rt->pivot;
        delta = rt->sizeDelta;
    }
    Vec2 parentMin{-parent.pivot.x * parent.size.x, -parent.pivot.y * parent.size.y};
    Vec2 lo{parentMin.x + aMin.x * parent.size.x, parentMin.y + aMin.y * parent.size.y};
    Vec2 hi{parentMin.x + aMax.x * parent.size.x, parentMin.y + aMax.y * parent.size.y};
    // The reference point lies at the pivot's fraction of the anchor box. In a parent 200 wide
    // with pivot 0.5, anchors 0 to 1 give lo -100 and hi 100, so a pivot of 0.5 refers to 0, and a
    // delta of -30 makes the size 170.
    Vec2 anchorRef{lo.x + (hi.x - lo.x) * piv.x, lo.y + (hi.y - lo.y) * piv.y};
    Vec2 local = rt ? RectSync::Place(*rt, anchorRef) : anchorRef + child->localPosition().xy();

    ResolvedRect r;
    r.canvas = parent.canvas;
    r.pivot = piv;
    r.size = (hi - lo) + delta;
    Vec3 s = child->localScale();
    r.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    // The offset is in the parent's units, so it takes the parent's scale and not the child's own.
    r.pivotWorld = parent.pivotWorld + Vec2{local.x * parent.scale.x, local.y * parent.scale.y};
    return r;
}

ResolvedRect RectTransform::Resolve(GameObject* o) {
    if (!o) return ScreenRoot(nullptr);
    // A canvas ends the walk, so the objects above it do not affect this layout, save through the
    // world scale of a world-space canvas.
    if (Canvas* canvas = PartsOf(o).canvas) return canvas->isWorldSpace() ? WorldRoot(canvas) : ScreenRoot(canvas);
    ResolvedRect parent = o->parent() ? Resolve(o->parent()) : ScreenRoot(nullptr);
    return ResolveChild(parent, o);
}

ResolvedRect RectTransform::resolved() { return Resolve(gameObject()); }

Vec2 RectTransform::anchoredPosition() {
    // Called for its side effect: a local position changed since the last resolve reaches
    // anchoredPositionData before it is returned.
    resolved();
    return anchoredPositionData;
}

// The second resolve writes the new place to the transform. Without the first, it would take a
// pending move for the newer value and overwrite p.
void RectTransform::setAnchoredPosition(Vec2 p) {
    resolved();  // takes in any pending move of the transform first
    anchoredPositionData = p;
    resolved();
}

Rect RectTransform::rect() {
    ResolvedRect r = resolved();
    return {-r.pivot.x * r.size.x, -r.pivot.y * r.size.y, r.size.x, r.size.y};
}

Rect RectTransform::worldRect() { return resolved().world(); }

Rect RectTransform::screenRect() {
    ResolvedRect r = resolved();
    // Without a canvas the root is the screen itself, so the units are already pixels.
    return r.canvas ? r.canvas->CanvasToScreen(r.world()) : r.world();
}

void RectTransform::Awake() { resolved(); }

bool RectTransform::ScreenPointToLocal(GameObject* o, Vec2 screen, Vec2& local) {
    ResolvedRect r = Resolve(o);
    float s = r.canvas ? r.canvas->scale() : 1.0f;
    // The scales are divisors below; on failure local is left untouched.
    if (s <= 0 || r.scale.x == 0 || r.scale.y == 0) return false;
    Vec2 canvasPoint = r.canvas ? r.canvas->ScreenToCanvas(screen) : screen;
    local = {(canvasPoint.x - r.pivotWorld.x) / r.scale.x, (canvasPoint.y - r.pivotWorld.y) / r.scale.y};
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(GameObject* o, Vec2 screen) {
    ResolvedRect r = Resolve(o);
    return r.world().contains(r.canvas ? r.canvas->ScreenToCanvas(screen) : screen);
}

MIMIC_REGISTER(RectTransform) {
    // Loading fills anchoredPositionData directly, and the first resolve then places the object
    // from it.
    type.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPositionData);
}

}  // namespace engine::ui
