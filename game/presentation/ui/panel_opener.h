#pragma once
// Opens a panel when its scene starts (or when its Open is called from an event list), with an
// optional text for the panel. Test and demo scenes use it to show a panel over a paused game.
#include <string>

#include "engine/core/component.h"
#include "game/presentation/ui/ui_type.h"

class PanelOpener : public engine::Component {
public:
    UIType type = UIType::Empty;
    bool openAtStart = true;
    std::string text;  // given to the panel when not empty

    void Start() override;
    void Open();
};
