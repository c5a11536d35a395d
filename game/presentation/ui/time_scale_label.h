#pragma once
// Shows the game's time scale in the text label on its object: every "{0}" in `format` is
// replaced by it; a format that is a text path ("UI/TimeScale") is read in the current language.
// Lets a scene show that a panel has stopped the game.
#include <string>

#include "engine/core/component.h"

class TimeScaleLabel : public engine::Component {
public:
    std::string format = "{0}";
    void Update() override;
};
