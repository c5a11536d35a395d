#pragma once
// In play (on the HUD): Escape or the pad's Start opens the pause menu when no panel is open and
// no cut-scene shows. A HUD that is hidden (loading, cut-scene bars) opens nothing.
#include "engine/core/component.h"
#include "game/presentation/ui/ui_type.h"

class PauseMenuKey : public engine::Component {
public:
    UIType panel = UIType::APanel;

    void Update() override;
};
