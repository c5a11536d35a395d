/*
 * Builds the settings holder on the first instance() call; its constructor fills settings from the
 * file straight away.
 */
#include "game/gamedata/game_setting_manager.h"

#include "engine/core/paths.h"
#include "game/framework/bad_copy.h"
#include "game/framework/file_handler.h"

GameSettingManager& GameSettingManager::instance() {
    if (!_instance) _instance = new GameSettingManager();
    return *_instance;
}

void GameSettingManager::ResetForTests() {
    delete _instance;
    _instance = nullptr;
}

GameSettingManager::GameSettingManager() {
    // Must be set before loadSettings(), which builds its file path from this folder.
    settingsFolder = engine::Paths::PersistentDataPath() + "/settings/";
    loadSettings();
}

void GameSettingManager::loadSettings() {
    // Without a usable record settings stays as it was, which at creation means the defaults.
    if (auto read = BaseTool::ReadRecordKeepingBadCopy<GameSettings>(SettingsFilePath(), engine::FileKind::Settings)) settings = *read;
}

bool GameSettingManager::saveSettings() { return BaseTool::FileHandler::WriteFile(SettingsFilePath(), settings); }
