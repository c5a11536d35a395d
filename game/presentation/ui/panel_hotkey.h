#pragma once
// A key for one panel: a press of the named input action opens the panel when no panel is open,
// and closes it when it is the one on top. While another panel is open the press does nothing, so
// a key never opens a panel over a paused screen of another kind. Listens only while enabled: on
// a HUD it follows the HUD (hidden during cut-scenes and scene changes, shown by scene rules).
#include <string>

#include "engine/core/component.h"
#include "game/presentation/ui/ui_type.h"

class PanelHotkey : public engine::Component {
public:
    std::string actionName;
    UIType type = UIType::Empty;

    // What a press does; also reachable from data.
    void Toggle();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int listener_ = 0;
    std::string attachedTo_;
};
