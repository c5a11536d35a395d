/*
 * Ties one input action to one panel while the component is enabled. OnEnable adds a listener to
 * the action's started event and keeps its id with the action's name; OnDisable needs both to take
 * it off again. Each press runs Toggle, which looks only at the panel on top.
 */
#include "game/presentation/ui/panel_hotkey.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/reflect/registry.h"
#include "game/presentation/ui/ui_base.h"
#include "game/presentation/ui/ui_manager.h"

void PanelHotkey::OnEnable() {
    if (type == UIType::Empty) {
        engine::Log::Warning(gameObject()->path() + ": PanelHotkey has no panel type; the key does nothing");
        return;
    }
    auto* action = engine::input::InputSystem::FindAction(actionName);
    if (!action) {
        engine::Log::Warning(gameObject()->path() + ": PanelHotkey: no input action \"" + actionName + "\"");
        return;
    }
    engine::Ref<PanelHotkey> self(this);
    listener_ = action->started.Add([self](const engine::input::CallbackContext&) {
        if (self) self->Toggle();
    });
    // Kept apart from the public actionName, which may change while enabled: removal must find the
    // action that got the listener.
    attachedTo_ = actionName;
}

void PanelHotkey::OnDisable() {
    if (!listener_) return;
    // The actions outlive the scene, so the listener is taken off them directly.
    if (auto* action = engine::input::InputSystem::FindAction(attachedTo_)) action->started.Remove(listener_);
    listener_ = 0;
}

void PanelHotkey::Toggle() {
    UIManager& ui = UIManager::instance();
    UIBase* top = ui.getTopUI();
    if (!top) {
        ui.Open(type);
        return;
    }
    // The top panel is matched by its object's name, so a panel whose object is not named
    // UITypeName(type) stays open.
    if (top->gameObject() && top->gameObject()->name() == UITypeName(type)) ui.Close(type);
}

MIMIC_REGISTER(PanelHotkey) {
    type.field("actionName", &PanelHotkey::actionName).field("type", &PanelHotkey::type).method("Toggle", &PanelHotkey::Toggle);
}
