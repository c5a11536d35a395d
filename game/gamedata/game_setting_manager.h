#pragma once
// Holder of the settings record: read once when first used, written when the settings panel closes.
#include <string>
#include <string_view>

#include "game/gamedata/game_settings.h"

class GameSettingManager {
public:
    static GameSettingManager& instance();
    // Tests start each case from a fresh manager; the game never drops it.
    static void ResetForTests();

    static constexpr std::string_view settingsFileName = "gameSettings.dat";
    // The persistent data folder + "/settings/", set when the manager is created.
    inline static std::string settingsFolder;

    GameSettings settings;

    // Takes the file's record when there is a usable one; a broken file is kept as <file>.<n>.bad.
    void loadSettings();
    // Writes the record (creating the folder); false when it could not be written.
    bool saveSettings();

    std::string SettingsFilePath() const { return settingsFolder + std::string(settingsFileName); }

private:
    GameSettingManager();
    inline static GameSettingManager* _instance = nullptr;
};
