#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/loop.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "engine/render/backend.h"

namespace engine::ui {

float Canvas::scale() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    float sw = static_cast<float>(render::ScreenWidth()), sh = static_cast<float>(render::ScreenHeight());
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || sw <= 0 || sh <= 0) return 1.0f;
    float lw = std::log2(sw / referenceResolution.x), lh = std::log2(sh / referenceResolution.y);
    return std::exp2(Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::size() const {
    float s = scale();
    return {render::ScreenWidth() / s, render::ScreenHeight() / s};
}

namespace {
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
    return static_cast<int>(scenes.size());
}
}  // namespace

void Canvas::OnEnable() { Enabled().emplace_back(this); }
void Canvas::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

std::vector<Canvas*> Canvas::AllSorted() {
    std::vector<Canvas*> all;
    for (auto& r : Enabled())
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && !c->isDestroying()) all.push_back(c);
    // Scene order, then hierarchy order within a scene, then sorting order.
    std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) {
        int sa = SceneOrder(a), sb = SceneOrder(b);
        if (sa != sb) return sa < sb;
        return a->gameObject()->root()->siblingIndex() < b->gameObject()->root()->siblingIndex();
    });
    std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return all;
}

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
        .field("raycasting", &Canvas::raycasting);
}

}  // namespace engine::ui
