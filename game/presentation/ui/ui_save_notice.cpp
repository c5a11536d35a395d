/*
 * Runs the save, logs a failed write with the object's path and slot, and opens the notice panel
 * either way; registration makes Save and the three fields reachable by name.
 */
#include "game/presentation/ui/ui_save_notice.h"

#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "game/framework/Localization/language_manager.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/ui/ui_manager.h"

bool UISaveNotice::Save() {
    const bool saved = GameData::Persistent::PersistManager::instance().Save(slot);
    if (!saved) engine::Log::Error(gameObject()->path() + ": slot " + std::to_string(slot) + " could not be saved");
    const std::string& path = saved ? savedText : failedText;
    // Looked up at each save, so a notice opened after a language change is asked for afresh.
    UIManager::instance().Open(UIType::NoticePanel, std::string(LanguageManager::instance().getTextByFullPath(path)));
    return saved;
}

MIMIC_REGISTER(UISaveNotice) {
    type.field("slot", &UISaveNotice::slot)
        .field("savedText", &UISaveNotice::savedText)
        .field("failedText", &UISaveNotice::failedText)
        .method("Save", &UISaveNotice::Save);
}
