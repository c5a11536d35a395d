// The generated levels played by input alone: the level select opens Level1, the driver steers
// the hero along the floor to the monsters, the boss and the exit, and the road comes back to the
// level select, which opens the next level; the same for Level2 and Level3, then the end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/loop.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/render/backend.h"
#include "engine/scene/scene_manager.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/dungeon/level/scene_handler.h"
#include "game/framework/Localization/language_manager.h"
#include "game/gamedata/game_setting_manager.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/presentation/ui/ui_type.h"
#include "support/world_fixture.h"
#include "tests/e2e/level_driver.h"

using namespace engine;
using GameData::Cache::PlayCacheManage;

namespace {

void ResetProcessWide() {
    GameData::Persistent::PersistManager::ResetForTests();
    GameSettingManager::ResetForTests();
    LanguageManager::ResetForTests();
    UIManager::ResetForTests();
    LevelLoad::SceneHandler::ResetForTests();
    PlayCacheManage::ClearCache();
    Time::setTimeScale(1);
}

// Screenshots go to $MIMIC_E2E_SHOTS, else a folder under the temporary one.
std::filesystem::path ShotsDir() {
    const char* shots = std::getenv("MIMIC_E2E_SHOTS");
    auto dir = shots && *shots ? std::filesystem::path(shots) : std::filesystem::temp_directory_path() / "mimic-e2e-levels";
    std::filesystem::create_directories(dir);
    return dir;
}

// $MIMIC_E2E_SEED plays other maps, to try the driver on more than the suite's own.
unsigned Seed(unsigned fallback) {
    const char* seed = std::getenv("MIMIC_E2E_SEED");
    return seed && *seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : fallback;
}

class E2eLevelDrive : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        ResetProcessWide();
        Random::Seed(Seed(1));
        // Drawn like a player's screen, so that the screenshots show the fight.
        ASSERT_TRUE(render::Init({true, 960, 540, "e2e"}));
    }
    void TearDown() override {
        WorldTest::TearDown();
        ResetProcessWide();
        render::Shutdown();
    }
};

// Drives the levels in order from the level select, each within its budget: the exit of each leads
// back to the select, which opens the next by the run's cleared count.
void DriveLevels(int count, unsigned seed) {
    LogCapture log;
    Random::Seed(seed);
    ASSERT_NE(SceneManager::LoadSceneNow("LevelSelect"), nullptr);
    const auto shots = ShotsDir();
    const char* levels[] = {"Level1", "Level2", "Level3"};
    const int budget = 12000;  // frames per level
    for (int i = 0; i < count; ++i) {
        const auto started = std::chrono::steady_clock::now();
        const auto result = e2e::DriveLevel(budget, [&](const std::string& moment) {
            render::SaveScreenshot((shots / (std::string(levels[i]) + "-" + moment + ".png")).string());
        });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("[ e2e ] %s: %d frames, %.1f s wall\n", levels[i], result.frames, seconds);
        if (!result.ok) render::SaveScreenshot((shots / (std::string(levels[i]) + "-failed.png")).string());
        ASSERT_TRUE(result.ok) << result.why;
        EXPECT_EQ(PlayCacheManage::Cache().clearLevelCount, i + 1);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "LevelSelect");
        // Back at the select, which builds the next level a second later: that level's map comes
        // from the seed and its place, whatever the fights before it drew.
        Random::Seed(seed + 1000u * static_cast<unsigned>(i + 1));
    }
    if (count == 3) {
        // Back at the select with every level cleared: the road goes on to the end scene.
        for (int f = 0; f < 600 && SceneManager::GetActiveScene()->name() != "End"; ++f) engine::Loop::RunFrames(1, engine::Loop::kHeadlessDelta);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "End");
    }
    std::string errors;
    for (const LogLine& line : log.lines())
        if (line.level == LogLevel::Error) errors += line.text + "\n";
    EXPECT_EQ(errors, "");
}

TEST_F(E2eLevelDrive, LevelOnePlayedByInputToItsBossAndExit) { DriveLevels(1, Seed(1)); }

// On maps the driver clears: it is a fair player, not a perfect one.
TEST_F(E2eLevelDrive, EveryLevelPlayedByInputToItsBossAndExit) { DriveLevels(3, Seed(11)); }

// A stick held while the level-up cards open (a player running when the threshold is reached)
// moves the interface selection; it must stay on the cards, so that Enter takes one rather than
// reaching the HUD's pause button under the panel.
TEST_F(E2eLevelDrive, AStickHeldAsTheCardsOpenLeavesEnterOnTheCards) {
    ASSERT_NE(SceneManager::LoadSceneNow("LevelSelect"), nullptr);
    for (int f = 0; f < 1500 && !(GameObject::FindWithTag("Player") && LevelLoad::SceneHandler::instance().Progress >= 1); ++f) Frames(1);
    ASSERT_NE(GameObject::FindWithTag("Player"), nullptr);
    Frames(240);  // the cover is gone and the hero may move
    input::Device* pad = input::InputSystem::AddGamepad("Pad");
    for (Vec2 stick : {Vec2{1, 0}, Vec2{0, 1}, Vec2{0.7f, 0.7f}}) {
        input::InputSystem::QueueControl(*pad, "leftStick/x", stick.x);
        input::InputSystem::QueueControl(*pad, "leftStick/y", stick.y);
        Frames(2);
        UIManager::instance().Open(UIType::LevelUpSelectUI);
        Frames(30);
        ASSERT_NE(UIManager::instance().getTopUI(), nullptr);
        input::InputSystem::QueueControl(input::InputSystem::keyboard(), "enter", 1);
        Frames(2);
        input::InputSystem::QueueControl(input::InputSystem::keyboard(), "enter", 0);
        Frames(90);
        UIBase* top = UIManager::instance().getTopUI();
        EXPECT_EQ(top, nullptr) << "stick (" << stick.x << ", " << stick.y << "): " << top->gameObject()->name() << " is open";
        if (top) UIManager::instance().closeAll();
        Frames(2);
    }
    input::InputSystem::RemoveDevice(pad);
}

}  // namespace
