#include "game/presentation/ui/ui_button_interact.h"

#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

void UIButtonInteract::SetVisible(bool visible) { gameObject()->SetActive(visible); }

MIMIC_REGISTER(UIButtonInteract) {
    type.method("Show", &UIButtonInteract::Show).method("Hide", &UIButtonInteract::Hide).method("SetVisible", &UIButtonInteract::SetVisible);
}
