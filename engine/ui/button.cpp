/*
 * Turns a left click or a submit into onClick, with Press as the one place that fires it.
 */
#include "engine/ui/button.h"

#include "engine/reflect/registry.h"

namespace engine::ui {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    // Checked before Press does so too, because a disabled button must not flash either.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    FlashPressed();
    Press();
}

MIMIC_REGISTER(Button) { type.base<Selectable>().field("onClick", &Button::onClick).method("Press", &Button::Press); }

}  // namespace engine::ui
