// The player's files replaced by things that are no file of theirs: a directory, /dev/zero, a FIFO,
// a file far larger than any real one. Each reader names the file and its cause in one error line,
// falls back to its defaults at once (no wait, no growth) and loses nothing saved.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/file_handler.h"
#include "game/gamedata/game_setting_manager.h"
#include "game/gamedata/persist_manager.h"
#include "game/store/store_settings.h"
#include "tests/game/support/persistent_folder_fixture.h"

using engine::LogCapture;
using engine::LogLevel;
using GameData::Persistent::PersistManager;
namespace fs = std::filesystem;

namespace {

class HostilePlayerFilesTest : public testsupport::PersistentFolderTest {
protected:
    // Puts the hostile thing at path.
    static void Plant(const std::string& kind, const fs::path& path) {
        fs::create_directories(path.parent_path());
        if (kind == "directory") fs::create_directories(path);
        if (kind == "/dev/zero") fs::create_symlink("/dev/zero", path);
        if (kind == "FIFO") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        if (kind == "huge") {
            testsupport::WriteText(path, "{");
            fs::resize_file(path, 64u << 20);  // sparse: no disk is used
        }
    }
};

TEST_F(HostilePlayerFilesTest, EachReaderRefusesWithTheFileNamedAndKeepsItsDefaults) {
    struct Reader {
        const char* name;
        std::function<fs::path()> path;
        std::function<bool()> readGivesDefaults;  // reads the file, then tells whether the defaults stand
    };
    const std::vector<Reader> readers = {
        {"game settings", [] { return fs::path(GameSettingManager::instance().SettingsFilePath()); },
         [] {
             GameSettingManager::instance().loadSettings();
             return GameSettingManager::instance().settings == GameSettings{};
         }},
        {"language setting", [] { return fs::path(LanguageManager::instance().SettingsFilePath()); },
         [] {
             LanguageManager::instance().loadSettings();
             return LanguageManager::instance().settings.currentLanguage == LanguageType::zh;
         }},
        {"store settings", [] { return StoreSettingsFile::Path(); },
         [] { return StoreSettingsFile::Load(StoreSettingsFile::Path()).rewardVideoId == StoreSettings{}.rewardVideoId; }},
        {"save slot", [] { return fs::path(PersistManager::instance().GetFilePath(2)); },
         [] { return !PersistManager::instance().Load(2) && PersistManager::instance().gameData == GameData::Persistent::PersistentData{}; }},
    };
    for (const char* kind : {"directory", "/dev/zero", "FIFO", "huge"}) {
        for (const Reader& reader : readers) {
            SCOPED_TRACE(std::string(reader.name) + " as " + kind);
            const fs::path path = reader.path();
            Plant(kind, path);
            LogCapture log;
            EXPECT_TRUE(reader.readGivesDefaults());
            EXPECT_TRUE(log.contains(LogLevel::Error, path.string())) << (log.lines().empty() ? "" : log.lines()[0].text);
            // No copy of the thing is made beside it.
            EXPECT_FALSE(fs::exists(path.string() + ".1.bad"));
            fs::remove_all(path);
        }
    }
}

TEST_F(HostilePlayerFilesTest, ASaveReplacedByAFifoIsReplacedAgainByTheNextSave) {
    PersistManager& saves = PersistManager::instance();
    const fs::path data = saves.GetFilePath(1);
    Plant("FIFO", data);
    EXPECT_FALSE(saves.Load(1));
    saves.gameData.playerData.money = 42;
    ASSERT_TRUE(saves.Save(1));
    EXPECT_TRUE(fs::is_regular_file(data));
    ASSERT_TRUE(saves.Load(1));
    EXPECT_EQ(saves.gameData.playerData.money, 42);
}

}  // namespace
