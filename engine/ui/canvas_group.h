#pragma once
// Interaction group: alpha, interactability and raycast blocking for a whole subtree. Groups
// multiply down the hierarchy until one that ignores its parents.
#include "engine/core/component.h"
#include "engine/ui/ui_parts.h"

namespace engine::ui {

class CanvasGroup : public UIPart {
public:
    CanvasGroup() : UIPart(kGroup) {}
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups at and above an object add up to.
    static float AlphaOf(const GameObject* o);
    static bool InteractableAt(const GameObject* o);
    static bool BlocksRaycastsAt(const GameObject* o);
};

}  // namespace engine::ui
