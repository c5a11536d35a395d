// The whole game, played headless by input alone: from a fresh title through Home, the Arena and
// the three generated levels to an ending, and a short run where the hero dies in Level1.
// The test only writes input (committed scripts for menus and walks in the hand-built scenes,
// Move/Attack entries for fights and for walks whose start a fight decided) and reads state to
// decide when a stage is done and where to steer. Screenshots go to $MIMIC_E2E_SHOTS (else a
// folder under the system's temporary folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/gamedata/persist_manager.h"
#include "tests/e2e/level_driver.h"
#include "tests/e2e/run_steps.h"
#include "tests/game/support/temp_folder.h"

namespace {

using namespace engine;
using e2e::GameRun;
using GameData::Persistent::PersistManager;

class E2eFullRun : public ::testing::Test {
protected:
    // Seed 3: on seed 1 the driver stalls on a caster in Level2 since a crate breaking under the
    // sword no longer hangs on which of the two was made first.
    void SetUp() override { run_.Begin(folder_.path(), 3); }
    void TearDown() override { run_.End(); }

    testsupport::TempFolder folder_;
    GameRun run_;
};

TEST_F(E2eFullRun, FromAFreshTitleThroughEveryLevelToAnEnding) {
    const auto started = std::chrono::steady_clock::now();
    GameRun& r = run_;

    // 1. A fresh title: New Game only.
    ASSERT_TRUE(r.Until("Title", 120, [&] { return r.Scene() == "Start" && r.Active("NewGame"); }));
    r.Frames(30);
    EXPECT_FALSE(r.Active("Continue"));
    EXPECT_FALSE(r.Active("Load"));
    r.Shot("Start");

    // 2. New Game; the intro starts and is skipped after confirming.
    r.Play("NewGame");
    ASSERT_TRUE(r.Until("NewGame", 600, [&] { return r.Scene() == "Home" && r.Showing(); }));
    r.Play("SkipIntro");
    ASSERT_TRUE(r.Until("SkipIntro", 600, [&] { return r.TopPanel() == "SkipStoryPanel"; }));
    EXPECT_TRUE(r.Showing()) << "the intro plays on until the skip is confirmed";
    ASSERT_TRUE(r.Until("SkipIntro", 600, [&] { return !r.Playing() && !r.Showing() && r.TopPanel().empty(); }));
    EXPECT_EQ(PersistManager::instance().GetValueByKey("HomeIntro"), std::optional<std::string>("-1"));

    // 3. Up to the elder; talk, accept the trial, hear his thanks.
    r.Play("AcceptTrial");
    ASSERT_TRUE(r.Until("AcceptTrial", 1200, [&] {
        return !r.Playing() && r.Quest("ArenaTrial") == 0 && !r.Talking("Elder");
    }));
    EXPECT_GT(r.ActiveChildren("Canvas/HUD/Quests/QuestList"), 0) << "the HUD lists the trial";
    r.Shot("Elder");

    // 4. The pause button, the save screen, slot 1.
    const auto slot1 = folder_.path() / "saveData" / "1" / "summary.dat";
    r.Play("SaveSlot1");
    ASSERT_TRUE(r.Until("SaveSlot1", 600, [&] {
        return !r.Playing() && std::filesystem::exists(slot1);
    }));
    r.Frames(10);
    EXPECT_EQ(r.TopPanel(), "APanel") << "saving closes the save screen";

    // 5. The pause menu's way to the title, then Load, slot 1.
    r.Play("BackToTitle");
    ASSERT_TRUE(r.Until("BackToTitle", 600, [&] { return !r.Playing() && r.Scene() == "Start" && r.Active("Load"); }));
    r.Frames(30);
    EXPECT_TRUE(r.Active("Continue"));
    r.Play("LoadSlot1");
    ASSERT_TRUE(r.Until("LoadSlot1", 600, [&] {
        return !r.Playing() && r.Scene() == "Home" && r.Hero();
    }));

    // 6. Home again: no intro this time, the trial still listed.
    r.Frames(120);
    EXPECT_FALSE(r.Showing());
    EXPECT_EQ(r.Quest("ArenaTrial"), 0);
    EXPECT_GT(r.ActiveChildren("Canvas/HUD/Quests/QuestList"), 0);
    r.Shot("Home");

    // 7. Right to the Arena's exit; then 30 s of the wave, fought by input, to the win.
    r.Play("ToArena");
    ASSERT_TRUE(r.Until("ToArena", 900, [&] { return r.Scene() == "Arena" && r.Hero(); }));
    ASSERT_TRUE(r.Until("Arena", 60 * 60, [&] {
        if (r.frame() % 5 == 0) r.Kite({9, 4.5f});
        return r.Quest("ArenaTrial") == 1 && r.Active("ExitToHome");
    }));
    r.Shot("Arena");

    // 8. Through the opened exit, home to the elder, the trial delivered for its reward.
    const int money = r.Money();
    // Where the fight ended decides the way: out of the walled nook first (its mouth is the one cell
    // at its right), then straight down below the pillars' row, along it to the middle, and up
    // between the pillars to the exit.
    auto walk = [&](Vec2 leg) {
        return r.Until("ArenaWay", 60 * 10, [&] {
            if (r.frame() % 5 == 0) r.WalkTo(leg);
            const Vec3 at = r.Hero() ? r.Hero()->position() : Vec3{};
            return std::abs(at.x - leg.x) < 0.3f && std::abs(at.y - leg.y) < 0.3f;
        });
    };
    auto hero = [&] { return r.Hero() ? r.Hero()->position() : Vec3{}; };
    if (hero().x > 13.5f && hero().y > 5.5f) {
        if (hero().x < 17 && hero().y > 6.5f) {
            ASSERT_TRUE(walk({17.5f, 7.5f}));
        }
        ASSERT_TRUE(walk({17.5f, 5}));
    }
    ASSERT_TRUE(walk({std::clamp(hero().x, 1.0f, 17.0f), 3.5f}));
    ASSERT_TRUE(walk({9, 3.5f}));
    ASSERT_TRUE(r.Until("ArenaExit", 60 * 20, [&] {
        if (r.frame() % 5 == 0) r.WalkTo({9, 6});
        const Vec3 at = r.Hero() ? r.Hero()->position() : Vec3{};
        return std::abs(at.x - 9) < 0.4f && std::abs(at.y - 6) < 0.4f;
    }));
    ASSERT_TRUE(r.Until("ArenaExit", 60 * 20, [&] {
        if (r.frame() % 5 == 0) r.WalkTo({9, 8.5f});
        return r.Scene() == "Home" && r.Hero();
    }));
    r.Steer({});
    r.Play("DeliverTrial");
    ASSERT_TRUE(r.Until("DeliverTrial", 1200, [&] { return !r.Playing() && r.Quest("ArenaTrial") == 2 && !r.Talking("Elder"); }));
    EXPECT_EQ(r.Money(), money + 50);
    EXPECT_EQ(r.ActiveChildren("Canvas/HUD/Quests/QuestList"), 0) << "a completed trial leaves the list";

    // 9. West to the level select; each level it loads is driven to its boss and exit. Each level's
    // map comes from the run's seed and its place, whatever the fights before it drew.
    r.RoadSeed(8);  // maps the driver clears: it is a fair player, not a perfect one
    r.Reseed();
    r.Play("ToLevelSelect");
    ASSERT_TRUE(r.Until("ToLevelSelect", 900, [&] { return r.Scene() == "LevelSelect" || r.Scene() == "Level1"; }));
    unsigned place = 0;
    for (const std::string level : {"Level1", "Level2", "Level3"}) {
        ASSERT_TRUE(r.Until(level, 60 * 30, [&] { return r.Scene() == level && r.Hero() && !r.Active("SelectCanvas"); }));
        if (level == "Level1") r.Shot(level);
        const e2e::DriveResult drive = e2e::DriveLevel(60 * 60 * 8);
        r.Stepped(drive.frames);
        ASSERT_TRUE(drive.ok) << level << ": " << drive.why << " after " << drive.frames << " frames\n" << r.Tail();
        ASSERT_TRUE(r.Until(level + "Exit", 60 * 30, [&] { return r.Scene() != level; }));
        r.Reseed(++place);  // back at the select, which builds the next level a second later
    }

    // 10. Every level cleared: the end, where leaving is ending 1; then back to the title.
    ASSERT_TRUE(r.Until("End", 60 * 30, [&] { return r.Scene() == "End" && r.Active("Canvas/Choices"); }));
    r.Frames(30);
    r.Shot("End");
    r.Play("EndLeave");
    ASSERT_TRUE(r.Until("EndLeave", 600, [&] { return !r.Playing() && r.Scene() == "Start"; }));

    // 11. The title offers Continue now.
    ASSERT_TRUE(r.Until("TitleAgain", 120, [&] { return r.Active("NewGame"); }));
    r.Frames(30);
    EXPECT_TRUE(r.Active("Continue"));
    EXPECT_TRUE(r.Active("Load"));

    // What the saves hold: slot 0 the ending and the trial done, slot 1 its summary.
    PersistManager::ResetForTests();
    ASSERT_TRUE(PersistManager::instance().Load(0));
    EXPECT_EQ(PersistManager::instance().gameData.storyEnd.at(0).key, "End1");
    EXPECT_EQ(PersistManager::instance().gameData.storyEnd.at(0).value, "1");
    EXPECT_EQ(r.Quest("ArenaTrial"), 2);

    EXPECT_FALSE(testsupport::ReadText(slot1).empty()) << "slot 1 has a summary";
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[e2e] the full run took %.1f s of wall time over %d frames\n", seconds, r.frame());
    r.ExpectNoErrorLine();
}

TEST_F(E2eFullRun, DeathInLevel1LeadsHomeWithAFreshRun) {
    GameRun& r = run_;
    ASSERT_TRUE(r.Until("Title", 120, [&] { return r.Scene() == "Start" && r.Active("NewGame"); }));
    r.Frames(30);
    r.Play("NewGame");
    ASSERT_TRUE(r.Until("NewGame", 600, [&] { return r.Scene() == "Home" && r.Showing(); }));
    r.Play("SkipIntro");
    ASSERT_TRUE(r.Until("SkipIntro", 600, [&] { return !r.Playing() && !r.Showing() && r.TopPanel().empty(); }));
    r.Play("InitToLevelSelect");
    ASSERT_TRUE(r.Until("InitToLevelSelect", 900, [&] { return r.Scene() == "LevelSelect" || r.Scene() == "Level1"; }));
    ASSERT_TRUE(r.Until("Level1", 60 * 30, [&] { return r.Scene() == "Level1" && r.Hero() && !r.Active("SelectCanvas"); }));

    // Straight at the monsters, never striking back, until the death panel stops the game.
    ASSERT_TRUE(r.Until("Dying", 60 * 240, [&] {
        if (r.frame() % 5 == 0) r.Hunt();
        return r.TopPanel() == "DeadPanel";
    }));
    r.Shot("DeadPanel");
    r.Steer({});
    r.Play("DeadPanelBack");
    ASSERT_TRUE(r.Until("BackHome", 60 * 10, [&] { return !r.Playing() && r.Scene() == "Home" && r.Hero(); }));
    const auto& cache = GameData::Cache::PlayCacheManage::Cache();
    EXPECT_EQ(cache.hp, cache.maxHp) << "a fresh run cache";
    EXPECT_EQ(cache.level, 1);
    EXPECT_EQ(cache.experience, 0);
    r.ExpectNoErrorLine();
}

}  // namespace
