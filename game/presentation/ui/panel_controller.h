#pragma once
// A button that opens a panel type, or closes it (only when it is on top; Empty: whatever is).
#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "game/presentation/ui/ui_type.h"

class PanelController : public engine::Component {
public:
    UIType type = UIType::Empty;
    bool isClose = false;
    engine::Ref<engine::ui::Button> button;

    void Awake() override;
};
