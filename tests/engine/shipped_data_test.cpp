#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/asset_store.h"
#include "engine/render/backend.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_manager.h"
#include "support/world_fixture.h"

using namespace engine;

// Every shipped scene loads and runs a few frames, and every shipped template copies, without an
// error line: the data and the code's registered names agree.
class ShippedDataTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        ASSERT_TRUE(render::Init({true, 960, 540, "test"}));
    }
    void TearDown() override {
        WorldTest::TearDown();
        render::Shutdown();
    }
};

TEST_F(ShippedDataTest, EveryListedSceneLoadsAndRunsWithoutErrors) {
    auto names = SceneManager::SceneNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        LogCapture log;
        ASSERT_NE(SceneManager::LoadSceneNow(name), nullptr) << name;
        Frames(5);
        for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << name << ": " << line.text;
    }
}

TEST_F(ShippedDataTest, EveryTemplateCopiesWithoutErrors) {
    ASSERT_NE(SceneManager::LoadSceneNow("Boot"), nullptr);
    namespace fs = std::filesystem;
    for (auto& e : fs::recursive_directory_iterator(fs::path(MIMIC_ASSETS_DIR) / "templates")) {
        if (e.path().extension() != ".json") continue;
        std::string path = fs::relative(e.path(), MIMIC_ASSETS_DIR).generic_string();
        LogCapture log;
        auto t = AssetStore::Load<Template>(path);
        ASSERT_NE(t, nullptr) << path;
        GameObject* canvas = GameObject::FindByName("Canvas");
        EXPECT_NE(Instantiate(*t, canvas), nullptr) << path;
        Frames(2);
        // A skill's copy learns its actor from the skill that makes it; alone it may say it has none.
        const bool skillCopy = t->root.value("tag", "") == "Skill";
        for (auto& line : log.lines()) {
            if (skillCopy && line.text.find("no firing actor") != std::string::npos) continue;
            EXPECT_NE(line.level, LogLevel::Error) << path << ": " << line.text;
        }
    }
}
