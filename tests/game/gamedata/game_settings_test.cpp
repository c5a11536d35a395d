/*
 * Checks how the settings manager reads, writes and recovers the player's settings in a temporary
 * persistent folder. A test prepares the file first, because the manager picks its content up when
 * it is created; ResetManagers then forces a new one that has to read from disk. Absent keys fall
 * back to defaults, and an unreadable file is set aside rather than lost.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "game/framework/file_handler.h"
#include "game/gamedata/game_setting_manager.h"
#include "tests/game/support/persistent_folder_fixture.h"

using engine::LogCapture;
using engine::LogLevel;
using testsupport::ReadText;
using testsupport::WriteText;
namespace fs = std::filesystem;

namespace {

class GameSettingsTest : public testsupport::PersistentFolderTest {
protected:
    fs::path file() const { return folder / "settings" / "gameSettings.dat"; }
};

TEST_F(GameSettingsTest, AFreshInstallHasTheDefaultsAndNoFileUntilSaved) {
    // Capturing starts before the manager is first used, so a message logged during its creation
    // would be seen too.
    LogCapture log;
    const GameSettings& s = GameSettingManager::instance().settings;
    EXPECT_EQ(s.BGM, -4.0f);
    EXPECT_EQ(s.Ambient, 0.0f);
    EXPECT_EQ(s.Effect, 0.0f);
    EXPECT_TRUE(s.EnemyDeadAutoLock);
    EXPECT_EQ(s.SkillButtonOffset, engine::Vec3());
    EXPECT_EQ(GameSettingManager::settingsFolder, folder.path().string() + "/settings/");
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_TRUE(log.lines().empty());

    ASSERT_TRUE(GameSettingManager::instance().saveSettings());  // unchanged, written all the same
    // The text is compared exactly: key order, four-space indentation and "-4.0" rather than "-4"
    // are all part of the expected format.
    EXPECT_EQ(ReadText(file()), R"({
    "BGM": -4.0,
    "Ambient": 0.0,
    "Effect": 0.0,
    "EnemyDeadAutoLock": true,
    "SkillButtonOffset": {
        "x": 0.0,
        "y": 0.0,
        "z": 0.0
    }
})");
}

TEST_F(GameSettingsTest, SavedSettingsAreReadByTheNextManager) {
    GameSettings& s = GameSettingManager::instance().settings;
    s.BGM = -20.5f;
    s.Effect = -80.0f;
    s.EnemyDeadAutoLock = false;
    s.SkillButtonOffset = {12.25f, -3.1f, 0};
    // A copy is needed because s refers into the manager that ResetManagers is about to replace.
    GameSettings saved = s;
    ASSERT_TRUE(GameSettingManager::instance().saveSettings());
    ResetManagers();
    EXPECT_EQ(GameSettingManager::instance().settings, saved);
}

TEST_F(GameSettingsTest, AMissingKeyKeepsItsDefault) {
    // The nested offset is partial as well: x is read as 5 while y and z keep their default of 0.
    WriteText(file(), R"({"BGM": -10.0, "SkillButtonOffset": {"x": 5}})");
    const GameSettings& s = GameSettingManager::instance().settings;
    EXPECT_EQ(s.BGM, -10.0f);
    EXPECT_TRUE(s.EnemyDeadAutoLock);
    EXPECT_EQ(s.SkillButtonOffset, engine::Vec3(5, 0, 0));
}

TEST_F(GameSettingsTest, ABrokenFileGivesTheDefaultsAndIsKeptAsBad) {
    // This is valid JSON, but a string where a number belongs makes the whole file count as
    // unreadable.
    WriteText(file(), R"({"BGM": "loud"})");
    LogCapture log;
    EXPECT_EQ(GameSettingManager::instance().settings, GameSettings{});
    EXPECT_TRUE(log.contains(LogLevel::Error, std::string(BaseTool::FileHandler::kToObjectError) + file().string()));
    // The original bytes move to a numbered ".1.bad" name, so a later save cannot overwrite them.
    EXPECT_EQ(ReadText(file().string() + ".1.bad"), R"({"BGM": "loud"})");
}

}  // namespace
