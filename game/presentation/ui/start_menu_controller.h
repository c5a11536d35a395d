#pragma once
// The title menu: shows "continue" when slot 0 holds a save and "load" when one of slots 1 to 3
// does; starts a new game (a fresh record written to slot 0 at once) or continues slot 0. A slot
// that cannot be read keeps the player on the menu, so that no later save writes a fresh record
// over it.
#include <string>

#include "engine/core/component.h"

namespace UI {

class StartMenuController : public engine::Component {
public:
    engine::Ref<engine::GameObject> Continue;
    engine::Ref<engine::GameObject> Load;
    std::string ContinueGameScene;
    std::string newGameScene;

    void Start() override { ShowButton(); }
    void ShowButton();
    void NewGame();
    void ContinuGame();
};

// Reads a slot into the current record. A slot without a readable record leaves the record as it
// was and tells the player (a notice); false then.
bool LoadOrKeep(int slot);

}  // namespace UI
