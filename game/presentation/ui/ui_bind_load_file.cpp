/*
 * Start takes one snapshot of the slot summaries and builds the rows from it, so ReadSaveFile has
 * to run before InitSlot. A row's click leads to LoadGame, which changes the scene only once the
 * slot's record has been read.
 */
#include "game/presentation/ui/ui_bind_load_file.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_manager.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/ui/save_slot_row.h"
#include "game/presentation/ui/start_menu_controller.h"

namespace UI::BindData {

using GameData::Persistent::PersistManager;

void UIBindLoadFile::Start() {
    ReadSaveFile();
    InitSlot();
}

void UIBindLoadFile::ReadSaveFile() { _datas = PersistManager::instance().GetSaveSlotSummary(); }

void UIBindLoadFile::InitSlot() {
    if (!saveSlotTemplate) {
        engine::Log::Error(gameObject()->path() + ": the load screen has no row template; no rows");
        return;
    }
    for (const auto& [slot, summary] : _datas) {
        if (!summary) continue;
        // The click handler runs after the loop has ended, so it captures its own copy of the slot
        // number; a C++17 lambda cannot capture the structured binding itself.
        const int s = slot;
        engine::GameObject* row = MakeSaveSlotRow(saveSlotTemplate.get(), gameObject(), slot, summary, [this, s] { LoadGame(s); });
        if (!row) continue;
        if (engine::GameObject* mark = row->Find("AutoSave")) mark->SetActive(slot == PersistManager::autoSaveSlot);
    }
    saveSlotTemplate->SetActive(false);
}

void UIBindLoadFile::LoadGame(int slot) {
    // The record has to be in place before the scene is entered; on false the current scene simply
    // stays.
    if (!LoadOrKeep(slot)) return;
    engine::SceneManager::LoadScene(ContinueGameScene);
}

MIMIC_REGISTER(UIBindLoadFile) {
    type.field("saveSlotTemplate", &UIBindLoadFile::saveSlotTemplate)
        .field("ContinueGameScene", &UIBindLoadFile::ContinueGameScene)
        .method("InitSlot", &UIBindLoadFile::InitSlot)
        .method("ReadSaveFile", &UIBindLoadFile::ReadSaveFile)
        .method("LoadGame", &UIBindLoadFile::LoadGame);
}

}  // namespace UI::BindData
