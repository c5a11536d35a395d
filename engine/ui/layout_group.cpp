/*
 * Places a group's children one after another along one axis by writing their anchors and anchored
 * positions, then sizes the group to the result if asked. ApplyAll gathers the enabled groups,
 * orders them by depth and runs Apply on each. Apply takes a child's extent along the axis from
 * its sizeDelta, so an inner group has to be finished before the group around it.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/reflect/registry.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void LayoutGroup::Apply() {
    RectTransform* self = RectTransform::Of(gameObject());
    const bool v = vertical();
    float cursor = v ? paddingTop : paddingLeft;
    int placed = 0;
    for (auto& c : gameObject()->children()) {
        if (!c->activeSelf() || c->isDestroying()) continue;
        RectTransform* rt = RectTransform::Of(c.get());
        if (!rt) continue;
        // Spacing goes only between placed children, so skipped ones leave no gap.
        if (placed++ > 0) cursor += spacing;
        if (v) {
            float h = rt->sizeDelta.y;
            rt->anchorMin.y = rt->anchorMax.y = 1;
            float ax = rt->anchoredPosition().x;
            if (childForceExpand) {
                rt->anchorMin.x = 0;
                rt->anchorMax.x = 1;
                // With paddings 10 and 20 the width is the parent's less 30. A pivot of 0.5 gives
                // ax = 10 - 15 = -5, which puts the left edge at 10 and the right edge 20 short of
                // the parent's.
                rt->sizeDelta.x = -(paddingLeft + paddingRight);
                ax = paddingLeft - rt->pivot.x * (paddingLeft + paddingRight);
            }
            // The anchor is the parent's top edge, so down is negative: cursor 10, height 40 and
            // pivot 0.5 give -30, with the child's top at -10. Anchors and size come first because
            // this call resolves with them.
            rt->setAnchoredPosition({ax, -cursor - (1 - rt->pivot.y) * h});
            cursor += h;
        } else {
            float w = rt->sizeDelta.x;
            rt->anchorMin.x = rt->anchorMax.x = 0;
            float ay = rt->anchoredPosition().y;
            if (childForceExpand) {
                rt->anchorMin.y = 0;
                rt->anchorMax.y = 1;
                rt->sizeDelta.y = -(paddingTop + paddingBottom);
                ay = paddingBottom - rt->pivot.y * (paddingTop + paddingBottom);
            }
            rt->setAnchoredPosition({cursor + rt->pivot.x * w, ay});
            cursor += w;
        }
    }
    if (fitToContent && self) {
        float total = cursor + (v ? paddingBottom : paddingRight);
        // Only the size beyond the anchor box changes.
        float anchorSpan = v ? (self->anchorMax.y - self->anchorMin.y) : (self->anchorMax.x - self->anchorMin.x);
        float parentSpan = 0;
        if (GameObject* p = gameObject()->parent()) {
            ResolvedRect pr = RectTransform::Resolve(p);
            parentSpan = v ? pr.size.y : pr.size.x;
        }
        // A total of 300 in a group stretched over a parent of 200 gives 100. With equal anchors,
        // or without a parent, it is the whole total.
        float delta = total - anchorSpan * parentSpan;
        if (v)
            self->sizeDelta.y = delta;
        else
            self->sizeDelta.x = delta;
    }
}

void LayoutGroup::ApplyAll() {
    if (live_ == 0) return;
    auto groups = GameObject::FindObjectsOfType<LayoutGroup>();
    std::erase_if(groups, [](LayoutGroup* g) { return !g->isActiveAndEnabled(); });
    auto depth = [](const LayoutGroup* g) {
        int d = 0;
        for (const GameObject* o = g->gameObject(); o; o = o->parent()) ++d;
        return d;
    };
    // A fitted inner group writes the sizeDelta that its outer group reads next. Groups of equal
    // depth keep the order in which they were found.
    std::stable_sort(groups.begin(), groups.end(), [&](LayoutGroup* a, LayoutGroup* b) { return depth(a) > depth(b); });
    for (LayoutGroup* g : groups) g->Apply();
}

MIMIC_REGISTER(LayoutGroup) {
    type.field("paddingLeft", &LayoutGroup::paddingLeft)
        .field("paddingRight", &LayoutGroup::paddingRight)
        .field("paddingTop", &LayoutGroup::paddingTop)
        .field("paddingBottom", &LayoutGroup::paddingBottom)
        .field("spacing", &LayoutGroup::spacing)
        .field("childForceExpand", &LayoutGroup::childForceExpand)
        .field("fitToContent", &LayoutGroup::fitToContent);
}
MIMIC_REGISTER(VerticalLayoutGroup) { type.base<LayoutGroup>(); }
MIMIC_REGISTER(HorizontalLayoutGroup) { type.base<LayoutGroup>(); }

}  // namespace engine::ui
