/*
 * Switches the button's whole object on and off; Show, Hide and the hiding at Start all go through
 * SetVisible.
 */
#include "game/presentation/ui/ui_button_interact.h"

#include "engine/reflect/registry.h"

void UIButtonInteract::Start() { Hide(); }

void UIButtonInteract::SetVisible(bool visible) { gameObject()->SetActive(visible); }

MIMIC_REGISTER(UIButtonInteract) {
    type.method("Show", &UIButtonInteract::Show)
        .method("Hide", &UIButtonInteract::Hide)
        .method("SetVisible", &UIButtonInteract::SetVisible);
}
