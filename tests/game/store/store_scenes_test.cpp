#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/render/backend.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "game/gamedata/persist_manager.h"
#include "game/store/advertisment_controller.h"
#include "store_fixture.h"

using namespace store_test;
namespace fs = std::filesystem;

class StoreScenesTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        UseRealAssets();
        ASSERT_TRUE(engine::render::Init({true, 960, 540, "test"}));
        GameData::Persistent::PersistManager::ResetForTests();
    }
    void TearDown() override {
        StoreTest::TearDown();
        GameData::Persistent::PersistManager::ResetForTests();
        engine::render::Shutdown();
    }
};

// The Start scene with no settings file (the default sim): start-up, splash load and show are
// logged, and nothing is an error.
TEST_F(StoreScenesTest, HeadlessStartRunWithTheDefaultSim) {
    StoreServices::Reset();
    engine::LogCapture log;
    ASSERT_NE(engine::SceneManager::LoadSceneNow("Start"), nullptr);
    Frames(30);
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "ZuvAd:广告初始化完成"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "OnSplashAdLoad! ad != null: True"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Splash OnAdShow"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
    // The init controller and the splash loader both start the SDK; the second is tolerated.
    EXPECT_EQ(StoreServices::SimRecord()->initCalls, 2);
}

// Home's two boards: the video for gold and the simulated advertisement each add 50 and save slot 0.
TEST_F(StoreScenesTest, HomeBoardsGiveFiftyGoldAndSave) {
    using GameData::Persistent::PersistManager;
    ASSERT_NE(engine::SceneManager::LoadSceneNow("Home"), nullptr);
    Frames(2);
    const int before = PersistManager::instance().gameData.playerData.money;
    engine::LogCapture log;
    engine::GameObject::FindByName("VideoForGold")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    Frames(20);
    EXPECT_EQ(PersistManager::instance().gameData.playerData.money, before + 50);
    EXPECT_TRUE(fs::exists(PersistManager::instance().GetFilePath(0)));
    engine::GameObject::FindByName("AdForGold")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    Frames(130);
    EXPECT_EQ(PersistManager::instance().gameData.playerData.money, before + 100);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

// The shipped data holds no credentials: the example settings are empty, store.json is ignored by
// git, and no text file under assets holds anything shaped like a media key or a client id.
TEST_F(StoreScenesTest, ShippedDataHoldsNoCredentials) {
    const fs::path assets = MIMIC_ASSETS_DIR;
    auto example = nlohmann::json::parse(std::ifstream(assets / "store.example.json"));
    for (const char* key : {"mediaId", "mediaKey", "clientId", "clientToken"}) EXPECT_EQ(example.at(key), "") << key;

    std::ifstream ignore(assets.parent_path() / ".gitignore");
    std::stringstream ignored;
    ignored << ignore.rdbuf();
    EXPECT_NE(ignored.str().find("store.json"), std::string::npos);

    const std::regex keyShape("[A-Za-z0-9]{32,}");
    const std::regex idShape("\\b(?=[a-z0-9]*[0-9][a-z0-9]*[0-9][a-z0-9]*[0-9])(?=[a-z0-9]*[a-z][a-z0-9]*[a-z][a-z0-9]*[a-z])[a-z0-9]{16,24}\\b");
    const std::regex credentialKey("\"(mediaKey|clientId|clientToken)\"\\s*:\\s*\"[^\"]+\"");
    // The scan sees made-up values of those shapes.
    ASSERT_TRUE(std::regex_search("x Q7w8E9r0T1y2U3i4O5p6A7s8D9f0G1h2 y", keyShape));
    ASSERT_TRUE(std::regex_search("x abcd3efghij9klmn7o y", idShape));
    ASSERT_TRUE(std::regex_search(R"({"clientToken": "t"})", credentialKey));
    for (auto& e : fs::recursive_directory_iterator(assets)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext != ".json" && ext != ".txt") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        const std::string where = fs::relative(e.path(), assets).generic_string();
        EXPECT_FALSE(std::regex_search(s, keyShape)) << where;
        EXPECT_FALSE(std::regex_search(s, idShape)) << where;
        EXPECT_FALSE(std::regex_search(s, credentialKey)) << where;
    }
}
