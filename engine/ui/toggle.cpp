/*
 * Keeps a toggle's state, its check graphic and its group in step. Clicks and submits go through
 * Set, which may refuse to switch off, then switches the other members off and raises this
 * toggle's own event last. A group stores no member list: toggles() searches for the toggles whose
 * group refers to it.
 */
#include "engine/ui/toggle.h"

#include "engine/reflect/registry.h"

namespace engine::ui {

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn) return;
    ToggleGroup* g = group.get();
    if (g && !on && !g->allowSwitchOff) {
        bool another = false;
        // Looks for another member that is on; without one, switching this toggle off would leave
        // the group empty, so the call changes nothing and raises no event.
        for (Toggle* t : g->toggles()) another |= t != this && t->isOn;
        if (!another) return;  // the group keeps one on
    }
    // Changed before the others go off, so their listeners already see this toggle on.
    isOn = on;
    ShowGraphic();
    if (g && on)
        for (Toggle* t : g->toggles())
            if (t != this && t->isOn) {
                t->isOn = false;
                t->ShowGraphic();
                if (notify) t->onValueChanged.Invoke(false);
            }
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    setIsOn(!isOn);
}

void Toggle::OnSubmit(BaseEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    FlashPressed();
    setIsOn(!isOn);
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : GameObject::FindObjectsOfType<Toggle>(true))
        if (t->group.get() == this) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn) return true;
    return false;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* t : toggles())
        if (t->isOn) {
            // Written directly because Set would refuse to switch off the last one when
            // allowSwitchOff is false.
            t->isOn = false;
            t->ShowGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

MIMIC_REGISTER(Toggle) {
    type.base<Selectable>()
        .field("isOn", &Toggle::isOn)
        .field("graphic", &Toggle::graphic)
        .field("group", &Toggle::group)
        .field("onValueChanged", &Toggle::onValueChanged)
        .method("SetIsOn", &Toggle::setIsOn)
        .property("isOn", &Toggle::getIsOn, &Toggle::setIsOn);
}

MIMIC_REGISTER(ToggleGroup) { type.field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

}  // namespace engine::ui
