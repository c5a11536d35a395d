/*
 * Wires the button beside this component to the UI manager, with isClose and type read at click
 * time and not at Awake.
 */
#include "game/presentation/ui/panel_controller.h"

#include "engine/reflect/registry.h"
#include "game/presentation/ui/ui_manager.h"

void PanelController::Awake() {
    button.reset(GetComponent<engine::ui::Button>());
    if (!button) return;
    // The handler holds a Ref and tests it, so a click does nothing once it yields no component.
    engine::Ref<PanelController> self(this);
    button->onClick.AddListener([self] {
        PanelController* p = self.get();
        if (!p) return;
        if (!p->isClose)
            UIManager::instance().Open(p->type);
        else
            UIManager::instance().Close(p->type);  // Empty closes whatever is on top
    });
}

MIMIC_REGISTER(PanelController) { type.field("type", &PanelController::type).field("isClose", &PanelController::isClose); }
