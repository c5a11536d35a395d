#include "game/presentation/ui/panel_keys.h"

#include "engine/core/loop.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "game/presentation/ui/ui_cancel_button.h"
#include "game/presentation/ui/ui_default_select.h"
#include "game/presentation/ui/ui_manager.h"

using engine::GameObject;
using engine::input::InputSystem;
using engine::ui::EventSystem;

namespace {
int usedFrame = -1;

bool PressedThisFrame(const char* action) {
    engine::input::InputAction* a = InputSystem::FindAction(action);
    return a && a->WasPressedThisFrame();
}

bool Usable(engine::ui::Selectable* s) {
    return s && s->isActiveAndEnabled() && s->IsInteractable() && s->navigation.mode != engine::ui::NavigationMode::None;
}

// A menu's pick when it is a control that keys can drive.
GameObject* ControlPick(UIDefaultSelect* menu) {
    GameObject* pick = menu->isActiveAndEnabled() ? menu->choice() : nullptr;
    return pick && Usable(pick->GetComponent<engine::ui::Selectable>()) ? pick : nullptr;
}

GameObject* FirstChoiceUnder(GameObject* root) {
    for (UIDefaultSelect* menu : root->GetComponentsInChildren<UIDefaultSelect>(false))
        if (GameObject* pick = ControlPick(menu)) return pick;
    for (engine::ui::Selectable* s : root->GetComponentsInChildren<engine::ui::Selectable>(false))
        if (Usable(s)) return s->gameObject();
    return nullptr;
}

[[maybe_unused]] const bool hooked = [] {
    EventSystem::current()->fallbackSelection = [] { return PanelKeys::DefaultSelection(); };
    engine::Loop::AddHook(engine::Phase::Input, [] { PanelKeys::Process(); }, 5);
    // The frame count starts again with a new world: a press used in the old one must not
    // swallow the press of the same frame number in the new one.
    engine::Loop::AddResetHook([] { usedFrame = -1; });
    return true;
}();
}  // namespace

namespace PanelKeys {

bool PausePressedUnused() { return usedFrame != engine::Time::frameCount() && PressedThisFrame("UI/Pause"); }

void UsePress() { usedFrame = engine::Time::frameCount(); }

GameObject* DefaultSelection() {
    if (GameObject* scope = EventSystem::current()->focusScope()) return FirstChoiceUnder(scope);
    // No modal screen: the menu drawn last (on top) of those showing.
    GameObject* pick = nullptr;
    for (UIDefaultSelect* menu : GameObject::FindObjectsOfType<UIDefaultSelect>(false))
        if (GameObject* p = ControlPick(menu)) pick = p;
    return pick;
}

void Process() {
    UIManager* panels = UIManager::existing();
    if (panels) panels->SyncFocus();
    const bool pause = PressedThisFrame("UI/Pause");
    const bool cancel = PressedThisFrame("UI/Cancel");
    if (!pause && !cancel) return;
    const int frame = engine::Time::frameCount();
    if (UIBase* top = panels ? panels->getTopUI() : nullptr) {
        UsePress();  // a key pressed over a panel never reaches the pause opener
        if (panels->lastOpenFrame() == frame) return;
        // A list open over the panel (a drop-down) has the focus and takes the cancel itself.
        if (EventSystem::current()->focusScope() != top->gameObject()) return;
        UICancelButton::PressUnder(top->gameObject());
        return;
    }
    if (UICancelButton::PressUnder(nullptr)) UsePress();
}

}  // namespace PanelKeys
