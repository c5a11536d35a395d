#pragma once
// Marks the button that Escape (or the pad's Start or B) presses: a panel's Back, Continue, OK or
// No, and outside panels a screen's way out (the load page's Back, the end screen's Back to
// Title). A panel without one (the level-up cards) is not left by a key.
#include "engine/core/component.h"

class UICancelButton : public engine::Component {
public:
    // Presses the first active, interactable cancel button under `root` (or in every scene when
    // `root` is none, skipping those inside panels); false when there is none.
    static bool PressUnder(engine::GameObject* root);
};
