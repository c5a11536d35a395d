/*
 * Looks for the first cancel button that can be pressed and submits it; candidates that are
 * inactive or not interactable are passed over and the search goes on.
 */
#include "game/presentation/ui/ui_cancel_button.h"

#include <vector>

#include "engine/reflect/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/event_data.h"
#include "game/presentation/ui/ui_base.h"

namespace {
bool Press(UICancelButton* mark) {
    if (!mark->isActiveAndEnabled()) return false;
    engine::ui::Button* button = mark->GetComponent<engine::ui::Button>();
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
    engine::ui::BaseEventData e;
    button->OnSubmit(e);  // shows the press, as Enter on it would
    return true;
}
}  // namespace

bool UICancelButton::PressUnder(engine::GameObject* root) {
    if (root) {
        for (UICancelButton* mark : root->GetComponentsInChildren<UICancelButton>(false))
            if (Press(mark)) return true;
        // Given a root, the search ends here, so a panel without a usable cancel button never
        // causes a press on something behind it.
        return false;
    }
    for (UICancelButton* mark : engine::GameObject::FindObjectsOfType<UICancelButton>(false))
        if (!mark->GetComponentInParent<UIBase>() && Press(mark)) return true;
    return false;
}

MIMIC_REGISTER(UICancelButton) {}
