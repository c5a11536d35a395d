#pragma once
// The pause menu's Save: writes the current record to a slot (the automatic one by default) and
// only then tells the player how it went: the saved notice once the write succeeded, the failure
// notice otherwise. Both notices are text paths in the current language.
#include <string>

#include "engine/core/component.h"

class UISaveNotice : public engine::Component {
public:
    int slot = 0;
    std::string savedText = "Notice/Saved";
    std::string failedText = "Notice/SaveFailed";

    // True when the slot was written.
    bool Save();
};
