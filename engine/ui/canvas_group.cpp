/*
 * Answers what alpha, interactability and raycast blocking apply at an object by walking from it
 * up to the root, combining enabled groups until one ignores its parents or the answer is settled.
 */
#include "engine/ui/canvas_group.h"

#include "engine/reflect/registry.h"

namespace engine::ui {

namespace {
template <class F> void ForGroups(const GameObject* o, F&& f) {
    for (; o; o = o->parent()) {
        Parts parts = PartsOf(o);
        for (int i = 0; i < parts.groupCount; ++i) {
            CanvasGroup* g = parts.groups[i];
            // A disabled group is passed over whole, so its ignoreParentGroups does not stop the
            // walk either.
            if (!g->enabled()) continue;
            if (!f(*g) || g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject* o) {
    float a = 1;
    ForGroups(o, [&](CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* o) {
    bool ok = true;
    ForGroups(o, [&](CanvasGroup& g) {
        // Plain assignment is enough: the walk stops at the first false, so a true result means
        // every visited group agreed.
        ok = g.interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* o) {
    bool ok = true;
    ForGroups(o, [&](CanvasGroup& g) {
        ok = g.blocksRaycasts;
        return ok;
    });
    return ok;
}

MIMIC_REGISTER(CanvasGroup) {
    type.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine::ui
