/*
 * Fixture for tests that touch saved data, settings or language: it points the persistent path at
 * a temporary folder, resets the managers on both sides of the test and then restores the earlier
 * path.
 */
#pragma once
// Each test gets its own persistent folder and fresh process-wide managers.
#include <gtest/gtest.h>

#include "engine/core/paths.h"
#include "game/framework/Localization/language_manager.h"
#include "game/gamedata/game_setting_manager.h"
#include "game/gamedata/persist_manager.h"
#include "tests/game/support/temp_folder.h"

namespace testsupport {

class PersistentFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::Paths::PersistentDir();
        engine::Paths::SetPersistentDir(folder.path());
        // After the redirect, so managers created from here on see the test's folder.
        ResetManagers();
    }
    void TearDown() override {
        ResetManagers();
        // ResetManagers doesn't clear these static hooks itself, and one set by a test must not be
        // called after it.
        GameData::Persistent::PersistManager::participantFinder = nullptr;
        GameData::Persistent::PersistManager::localClock = nullptr;
        engine::Paths::SetPersistentDir(previous_);
    }
    static void ResetManagers() {
        GameData::Persistent::PersistManager::ResetForTests();
        GameSettingManager::ResetForTests();
        LanguageManager::ResetForTests();
    }

    // A member, so the folder is deleted only after TearDown has put the old path back.
    TempFolder folder;

private:
    std::filesystem::path previous_;
};

}  // namespace testsupport
