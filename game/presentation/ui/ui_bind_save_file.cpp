/*
 * Start reads the summaries and then builds the rows from them, and a row's click runs SaveGame.
 * SaveGame does not rebuild the rows: it closes the top panel on success and opens a notice on
 * failure.
 */
#include "game/presentation/ui/ui_bind_save_file.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "game/framework/Localization/language_manager.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/ui/save_slot_row.h"
#include "game/presentation/ui/ui_manager.h"

namespace UI::BindData {

using GameData::Persistent::PersistManager;

void UIBindSaveFile::Start() {
    ReadSaveFile();
    InitSlot();
}

void UIBindSaveFile::ReadSaveFile() { _datas = PersistManager::instance().GetSaveSlotSummary(); }

void UIBindSaveFile::InitSlot() {
    _datas.erase(PersistManager::autoSaveSlot);
    if (!saveSlotTemplate) {
        engine::Log::Error(gameObject()->path() + ": the save screen has no row template; no rows");
        return;
    }
    // A slot without a summary still gets a row, unlike on the load screen, so that it can be
    // saved into: with only slot 2 on disk, rows 1 and 3 receive nullopt.
    for (int slot = 1; slot <= 3; ++slot) {
        auto it = _datas.find(slot);
        std::optional<SaveSlotData> summary = it == _datas.end() ? std::nullopt : it->second;
        MakeSaveSlotRow(saveSlotTemplate.get(), gameObject(), slot, summary, [this, slot] { SaveGame(slot); });
    }
    saveSlotTemplate->SetActive(false);
}

void UIBindSaveFile::SaveGame(int slot) {
    PersistManager& saves = PersistManager::instance();
    // Cleared before the write so that the saved record carries no name; it stays cleared when the
    // write fails.
    saves.gameData.toPosName = "";
    if (!saves.Save(slot)) {
        // The page stays open under a notice that says so: a failed save never looks like a saved one.
        engine::Log::Warning("Saving into slot " + std::to_string(slot) + " failed; the save screen stays open");
        UIManager::instance().Open(UIType::NoticePanel,
                                   std::string(LanguageManager::instance().getTextByFullPath("Notice/SaveFailed")));
        return;
    }
    // Empty closes whichever panel is on top, without checking its name.
    UIManager::instance().Close(UIType::Empty);
}

MIMIC_REGISTER(UIBindSaveFile) {
    type.field("saveSlotTemplate", &UIBindSaveFile::saveSlotTemplate)
        .method("InitSlot", &UIBindSaveFile::InitSlot)
        .method("ReadSaveFile", &UIBindSaveFile::ReadSaveFile)
        .method("SaveGame", &UIBindSaveFile::SaveGame);
}

}  // namespace UI::BindData
