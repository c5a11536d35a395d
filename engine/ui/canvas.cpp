/*
 * Converts between canvas units and screen pixels, and keeps the enabled canvases in order. A
 * screen-space canvas starts at the screen's origin and takes its scale from its scale mode; a
 * world-space one is placed by its object's position and scaled by the main camera's pixels per
 * unit. OnEnable and OnDisable maintain one shared list, from which AllWorld and AllSorted each
 * build a fresh sorted copy of the canvases that are theirs.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/loop.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "engine/render/backend.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {
// Where the world lies on screen for world-space canvases: the main camera, else ten world units
// of height around the origin.
float WorldPixelsPerUnit() {
    if (Camera* main = Camera::main()) return main->View().pixelsPerUnit;
    return render::ScreenHeight() / 10.0f;
}
Vec2 WorldToScreen(Vec3 world) {
    if (Camera* main = Camera::main()) return main->WorldToScreenPoint(world).xy();
    float ppu = WorldPixelsPerUnit();
    // Without a camera the world origin is the screen's centre: at 1280 by 720 a unit is 72
    // pixels, so world (1, 2) lands on (712, 504).
    return {render::ScreenWidth() * 0.5f + world.x * ppu, render::ScreenHeight() * 0.5f + world.y * ppu};
}
}  // namespace

std::string Canvas::sortingLayerName() const { return SortingLayers::NameOf(sortingLayer); }
void Canvas::setSortingLayerName(std::string name) {
    SetSortingLayerByName(sortingLayer, name, gameObject() ? gameObject()->path() : std::string("a canvas"));
}

float Canvas::scale() const {
    if (isWorldSpace()) return WorldPixelsPerUnit();
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    float sw = static_cast<float>(render::ScreenWidth()), sh = static_cast<float>(render::ScreenHeight());
    // The logarithms below need positive ratios, so an unset reference or an empty screen falls
    // back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || sw <= 0 || sh <= 0) return 1.0f;
    // Blending logarithms makes opposite ratios cancel: twice the reference width and half its
    // height, matched at 0.5, give a scale of 1, where a plain average would give 1.25.
    float lw = std::log2(sw / referenceResolution.x), lh = std::log2(sh / referenceResolution.y);
    return std::exp2(Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

// The size is in canvas units, so a screen 1920 pixels wide at scale 2 is 960 wide. A world-space
// canvas uses its rectangle's size, or 100 by 100 without one.
Vec2 Canvas::size() const {
    if (isWorldSpace()) {
        RectTransform* rt = PartsOf(gameObject()).rect;
        return rt ? rt->sizeDelta : Vec2{100, 100};
    }
    float s = scale();
    return {render::ScreenWidth() / s, render::ScreenHeight() / s};
}

Rect Canvas::CanvasToScreen(const Rect& r) const {
    float s = scale();
    Vec2 origin = isWorldSpace() ? WorldToScreen(gameObject()->position()) : Vec2{};
    return {origin.x + r.x * s, origin.y + r.y * s, r.width * s, r.height * s};
}

// The inverse of CanvasToScreen for a point: with the origin at x 100 and scale 2, screen x 300
// becomes canvas x 100.
Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    float s = scale();
    if (!isWorldSpace()) return screen / s;
    Vec2 origin = WorldToScreen(gameObject()->position());
    return (screen - origin) / s;
}

namespace {
// Holds references rather than plain pointers, so an entry whose canvas is gone can be recognised
// and skipped. Entries stand in the order the canvases were enabled.
std::vector<Ref<Canvas>>& Enabled() {
    static std::vector<Ref<Canvas>> all;
    return all;
}
[[maybe_unused]] const bool hooked = [] {
    Loop::AddResetHook([] { Enabled().clear(); });
    return true;
}();
int SceneOrder(const Canvas* c) {
    const auto& scenes = World::Scenes();
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].get() == c->gameObject()->scene()) return static_cast<int>(i);
    // A scene that is not in the list sorts after all those that are.
    return static_cast<int>(scenes.size());
}
}  // namespace

void Canvas::OnEnable() { Enabled().emplace_back(this); }
void Canvas::OnDisable() {
    // Also sweeps out entries whose canvas no longer exists.
    std::erase_if(Enabled(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

std::vector<Canvas*> Canvas::AllWorld() {
    std::vector<Canvas*> all;
    for (auto& r : Enabled())
        if (Canvas* c = r.get(); c && c->isWorldSpace() && c->isActiveAndEnabled() && !c->isDestroying()) all.push_back(c);
    // The sort is stable, so canvases equal in layer and order stay in the order they were
    // enabled.
    std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        return a->sortingOrder < b->sortingOrder;
    });
    return all;
}

std::vector<Canvas*> Canvas::AllSorted() {
    std::vector<Canvas*> all;
    for (auto& r : Enabled())
        if (Canvas* c = r.get(); c && !c->isWorldSpace() && c->isActiveAndEnabled() && !c->isDestroying())
            all.push_back(c);
    // Scene order, then hierarchy order within a scene, then sorting order.
    std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) {
        int sa = SceneOrder(a), sb = SceneOrder(b);
        if (sa != sb) return sa < sb;
        // Compares the top-level ancestors, not the canvases themselves, so two canvases under one
        // root keep their enable order.
        return a->gameObject()->root()->siblingIndex() < b->gameObject()->root()->siblingIndex();
    });
    // Being stable, this second sort makes sortingOrder the main key and leaves the earlier order
    // as the tie-break: order 1 in the first scene comes after order 0 in the second.
    std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return all;
}

// The search begins at o itself, so the nearest canvas wins when canvases are nested; null means
// there is none up to the root.
Canvas* Canvas::Of(const GameObject* o) {
    for (; o; o = o->parent())
        if (Canvas* c = PartsOf(o).canvas) return c;
    return nullptr;
}

MIMIC_REGISTER(Canvas) {
    type.field("uiScaleMode", &Canvas::uiScaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleFactor", &Canvas::scaleFactor)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("raycasting", &Canvas::raycasting)
        .field("renderMode", &Canvas::renderMode)
        .field("sortingLayer", &Canvas::sortingLayer)
        .fieldWith<SortingLayerNameIO>("sortingLayerName", &Canvas::sortingLayer)
        .field("raycastInWorld", &Canvas::raycastInWorld)
        .property("sortingLayerName", &Canvas::sortingLayerName, &Canvas::setSortingLayerName);
}

}  // namespace engine::ui
