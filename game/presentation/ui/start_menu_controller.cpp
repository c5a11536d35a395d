/*
 * Picks the title menu's buttons from the save files on disk and takes the player into a scene.
 * ContinuGame goes through LoadOrKeep, which the load screen's LoadGame also uses, and changes
 * scene only when that returns true. The record lives in the shared PersistManager, so it has to
 * be in place before the scene loads.
 */
#include "game/presentation/ui/start_menu_controller.h"

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_manager.h"
#include "game/framework/Localization/language_manager.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/ui/ui_manager.h"

namespace UI {

using GameData::Persistent::PersistManager;

// Tests only that the files exist; whether a record can be read shows later, in LoadOrKeep. Load
// starts hidden and is shown at the first file found, so a file in slot 2 alone is enough.
void StartMenuController::ShowButton() {
    PersistManager& saves = PersistManager::instance();
    if (Load) Load->SetActive(false);
    if (Continue) Continue->SetActive(std::filesystem::exists(saves.GetFilePath(PersistManager::autoSaveSlot)));
    for (int slot = 1; slot <= 3; ++slot)
        if (std::filesystem::exists(saves.GetFilePath(slot))) {
            if (Load) Load->SetActive(true);
            break;
        }
}

void StartMenuController::NewGame() {
    PersistManager& saves = PersistManager::instance();
    // Cleared before saving, so that the file gets the fresh record and not the one last played.
    saves.ClearData();
    saves.Save();
    engine::SceneManager::LoadScene(newGameScene);
}

void StartMenuController::ContinuGame() {
    if (!LoadOrKeep(PersistManager::autoSaveSlot)) return;
    engine::SceneManager::LoadScene(ContinueGameScene);
}

bool LoadOrKeep(int slot) {
    PersistManager& saves = PersistManager::instance();
    // A copy, since a failed Load may already have changed the record; it is moved back below.
    auto kept = saves.gameData;
    if (saves.Load(slot)) return true;
    saves.gameData = std::move(kept);
    engine::Log::Warning("Save slot " + std::to_string(slot) + " holds no readable record; the game stays on this screen");
    UIManager::instance().Open(UIType::NoticePanel,
                               std::string(LanguageManager::instance().getTextByFullPath("Notice/NoSaveData")));
    return false;
}

MIMIC_REGISTER(StartMenuController) {
    type.field("Continue", &StartMenuController::Continue)
        .field("Load", &StartMenuController::Load)
        .field("ContinueGameScene", &StartMenuController::ContinueGameScene)
        .field("newGameScene", &StartMenuController::newGameScene)
        .method("ShowButton", &StartMenuController::ShowButton)
        .method("NewGame", &StartMenuController::NewGame)
        .method("ContinuGame", &StartMenuController::ContinuGame);
}

}  // namespace UI
