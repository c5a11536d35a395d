#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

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

std::vector<Canvas*> Canvas::AllSorted() {
    auto all = GameObject::FindObjectsOfType<Canvas>();
    std::erase_if(all, [](Canvas* c) { return !c->isActiveAndEnabled() || c->isDestroying(); });
    std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return all;
}

Canvas* Canvas::Of(const GameObject* o) {
    for (; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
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
