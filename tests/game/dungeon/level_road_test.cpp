/*
 * Follows the road from the level select into a built level and on to its boss room, shop and end.
 * The first fixture assembles build chains by hand, the second adds small scene files for the
 * select scene, and the third runs the shipped assets. The parts meet in global state: the chain
 * reports through SceneHandler's Progress, and the count of cleared levels in the run cache
 * decides which scene comes next. Both are reset around each test, since a leftover value would
 * change the road taken.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <stdexcept>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/actors/actor.h"
#include "game/actors/core/state_data_holder.h"
#include "game/presentation/ui/ui_base.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/enemy.h"
#include "game/dungeon/exit.h"
#include "game/dungeon/generator/map_generator.h"
#include "game/dungeon/level/game_controller.h"
#include "game/dungeon/level/level_controller.h"
#include "game/dungeon/level/scene_handler.h"
#include "game/framework/Localization/language_manager.h"
#include "game/gamedata/persist_manager.h"
#include "game/dungeon/generator/room_generators.h"
#include "game/dungeon/encounters/lock_wall_clearance.h"
#include "engine/physics/collider2d.h"
#include "engine/render/tilemap.h"
#include "support/world_fixture.h"

using namespace engine;
using GameData::Cache::PlayCacheManage;
using LevelLoad::SceneHandler;

// A build step that records its runs, and can be told to fail.
class RecordingStep : public Component, public MapGenerator {
public:
    // What getName returns. The build log looks it up in the language table, and an error report
    // quotes it.
    std::string stepName = "Step";
    bool fail = false;
    std::shared_ptr<Template> make;  // copied by the step, as the object steps copy their templates
    // Counted before the step can throw, so a failed run counts too.
    int runs = 0;
    std::string getName() override { return stepName; }
    // A failing step throws before it copies anything. Otherwise the template, if one is set, is
    // copied with no parent or scene named, which lets a test see which scene the copy lands in.
    void Generator() override {
        ++runs;
        if (fail) throw std::runtime_error("broken step");
        if (make) Instantiate(*make, Vec3{1, 2, 0});
    }
};
// Registration lets scene files create the step by type name and fill these fields, as LevelA's
// does. The run count is left out because it is a result, not a setting.
MIMIC_REGISTER(RecordingStep) {
    type.field("stepName", &RecordingStep::stepName).field("fail", &RecordingStep::fail).field("make", &RecordingStep::make);
}

namespace {

class LevelRoadTest : public testing_support::WorldTest {
protected:
    // The language manager is reset after the table is written, so that what it next reads
    // includes this table.
    void SetUp() override {
        WorldTest::SetUp();
        SceneHandler::ResetForTests();
        PlayCacheManage::ClearCache();
        // The build log's table: the two line endings and one step's name; S0 has none.
        WriteData("Language/Content/zh/Level.txt", "Generating: 生成中…………\nGenerated: 生成完毕。\nS1:第二步\n");
        LanguageManager::ResetForTests();
    }
    // The handler, the cache and the language are shared by the whole process, so each is cleared
    // again before the world goes.
    void TearDown() override {
        SceneHandler::ResetForTests();
        PlayCacheManage::ClearCache();
        LanguageManager::ResetForTests();
        WorldTest::TearDown();
    }
    // Makes one listed object per flag, named by its position; a false flag gives an object with
    // no step on it. {true, false, true} yields S0, S1 and S2, of which S1 has nothing to run.
    // When a log pointer is passed, the chain also gets a text to write to and the caller receives
    // it.
    GameController* MakeChain(const std::vector<bool>& withStep, ui::Text** log = nullptr) {
        GameObject* g = World::CreateGameObject("Generators");
        // The chain stays inactive until its list and log are filled, since it starts building on
        // its own once active.
        g->SetActive(false);
        auto* chain = g->AddComponent<GameController>();
        int i = 0;
        for (bool has : withStep) {
            GameObject* s = World::CreateGameObject("S" + std::to_string(i));
            if (has) s->AddComponent<RecordingStep>()->stepName = "S" + std::to_string(i);
            chain->generators.emplace_back(s);
            ++i;
        }
        if (log) {
            *log = World::CreateGameObject("Log")->AddComponent<ui::Text>();
            chain->textLog.reset(*log);
        }
        g->SetActive(true);
        return chain;
    }
};

// Progress counts list entries, not steps, so four entries move it by a quarter each, including
// the second, which has no step. Quarters are exact in a float, so plain equality works. Recording
// only changes of value leaves the number of frames per entry open, but each value must last until
// a frame ends to be seen.
TEST_F(LevelRoadTest, ChainRaisesProgressPerListEntryAndEndsAtOne) {
    MakeChain({true, false, true, true});
    std::vector<float> seen;
    for (int f = 0; f < 12; ++f) {
        Frames(1);
        float p = SceneHandler::instance().Progress;
        if (seen.empty() || seen.back() != p) seen.push_back(p);
    }
    EXPECT_EQ(seen, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
}

// An empty list has no entry to raise the progress, yet it must still reach 1: still 0 after the
// first frame, done after the second.
TEST_F(LevelRoadTest, EmptyChainReachesOneAfterAFrame) {
    MakeChain({});
    Frames(1);
    EXPECT_EQ(SceneHandler::instance().Progress, 0);
    Frames(1);
    EXPECT_EQ(SceneHandler::instance().Progress, 1);
}

TEST_F(LevelRoadTest, LogLinesComeInOrderAFrameAfterEachAsk) {
    ui::Text* log = nullptr;
    MakeChain({true, true}, &log);
    std::vector<std::string> texts;
    for (int f = 0; f < 8; ++f) {
        Frames(1);
        if (texts.empty() || texts.back() != log->getText()) texts.push_back(log->getText());
    }
    // Every line is appended with a line break in front, hence the one at the very start. S0 has
    // no entry in the table and appears as it is, while S1 appears under its translated name.
    EXPECT_EQ(texts.back(), "\nS0 生成中…………\nS0 生成完毕。\n第二步 生成中…………\n第二步 生成完毕。")
        << "a step's name from the table, else as given";
    EXPECT_EQ(texts.size(), 5u);  // empty, then one line per frame
}

// The chain must catch what a step throws, log it once with the step's name, and go on: the second
// step still runs once and progress still ends at 1.
TEST_F(LevelRoadTest, FailingStepIsReportedAndTheChainStillEnds) {
    LogCapture capture;
    GameController* chain = MakeChain({true, true});
    chain->generators[0]->GetComponent<RecordingStep>()->fail = true;
    Frames(8);
    EXPECT_EQ(SceneHandler::instance().Progress, 1);
    EXPECT_EQ(chain->generators[1]->GetComponent<RecordingStep>()->runs, 1);
    EXPECT_EQ(capture.count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.contains(LogLevel::Error, "\"S0\" failed: broken step"));
}

TEST_F(LevelRoadTest, ShowCoverHidesTheLogAndFadesTheCoverAway) {
    ui::Text* log = nullptr;
    GameController* chain = MakeChain({}, &log);
    auto* cover = World::CreateGameObject("Cover")->AddComponent<ui::Image>();
    cover->setEnabled(false);
    chain->generatorCoverImage.reset(cover);
    // Lets the chain start before it is asked to show the cover.
    Frames(1);
    chain->ShowCover(0);
    EXPECT_TRUE(cover->enabled());
    EXPECT_EQ(cover->color, Color::Black());
    EXPECT_FALSE(log->gameObject()->activeSelf());
    // 58 frames stay just short of the 1 s hold, so the cover is still fully black. After 125
    // more, about 3 s in all, the fade is over and the cover is switched off.
    Frames(58);
    EXPECT_EQ(cover->color.a, 1.0f);  // the 1 s hold
    Frames(125);
    EXPECT_FALSE(cover->enabled());
}

// The level select over small scene files: a select scene, two levels and the end.
class LevelSelectTest : public LevelRoadTest {
protected:
    void SetUp() override {
        LevelRoadTest::SetUp();
        // Nowhere is named in the level table below but left out of this list, which gives one
        // test a level that cannot be loaded.
        WriteData("scenes.json", R"({"scenes": ["Select", "LevelA", "LevelB", "End"]})");
        WriteData("data/levels/Levels.json", R"({"type": "LevelSettings", "fields": {"Levels": [
            {"level": "LevelA", "sizeScale": 2}, {"level": "LevelB"}, {"level": "Nowhere"}]}})");
        WriteData("templates/Icon.json", R"({"root": {"id": 1, "name": "Icon"}})");
        // The select screen's parts refer to each other by id: marker 2, slider 3, screen 6. The
        // marker and the screen start inactive.
        WriteData("scenes/Select.json", R"({"objects": [
            {"id": 1, "name": "Select", "components": [{"type": "LevelController", "fields": {
                "levelSettings": "data/levels/Levels.json", "levelTemplate": "templates/Icon.json",
                "progressIcon": 2, "iconOffset": 50, "slider": 3, "endScene": "End"}}]},
            {"id": 2, "name": "Marker", "active": false},
            {"id": 3, "name": "Bar", "components": [{"type": "Slider"}]},
            {"id": 4, "name": "SelectCamera", "components": [{"type": "CameraBindRT", "fields": {"screenRenderer": 6}}]},
            {"id": 5, "name": "SelectScreen", "active": false, "components": [{"type": "RectTransform", "id": 6}]}]})");
        // The camera and the screen use the same ids, 4, 5 and 6, as in Select. While both scenes
        // are loaded, each camera must therefore find the screen of its own scene. The chain has a
        // single step, which copies the icon template so that a test can check which scene owns
        // the copy.
        WriteData("scenes/LevelA.json", R"({"objects": [
            {"id": 1, "name": "HUD"},
            {"id": 4, "name": "LevelCamera", "components": [{"type": "CameraBindRT", "fields": {"screenRenderer": 6}}]},
            {"id": 5, "name": "LevelScreen", "active": false, "components": [{"type": "RectTransform", "id": 6}]},
            {"id": 2, "name": "Generators", "components": [{"type": "GameController", "fields": {"generators": [3]}}]},
            {"id": 3, "name": "Rooms", "components": [{"type": "RecordingStep", "fields": {"stepName": "Rooms", "make": "templates/Icon.json"}}]}]})");
        WriteData("scenes/LevelB.json", R"({"objects": [{"id": 1, "name": "HUD"}]})");
        WriteData("scenes/End.json", R"({"objects": [{"id": 1, "name": "TheEnd"}]})");
    }
    // Looks the bar up afresh on each call and needs the select scene loaded: once that has gone
    // there is no Bar to find and the result would be null.
    ui::Slider* Bar() { return GameObject::FindByName("Bar")->GetComponent<ui::Slider>(); }
};

// The count is an index into the three levels: 0 gives LevelA and 1 gives LevelB. 3 is past the
// last, and so is 7; both load End and set the count back to 0. A count of 2 points at Nowhere and
// has a test of its own.
TEST_F(LevelSelectTest, ClearedCountPicksTheLevelOrTheEnd) {
    struct Case {
        int cleared;
        const char* loaded;  // the scene active once the road is done
        int countAfter;
    };
    for (const Case& c : {Case{0, "LevelA", 0}, Case{1, "LevelB", 1}, Case{3, "End", 0}, Case{7, "End", 0}}) {
        // Drops the scenes of the pass before, so the lookups by name cannot find an older HUD or
        // Icon copy.
        SceneManager::Reset();
        // The select scene must not take this old 1 for a finished level.
        SceneHandler::instance().Progress = 1;  // left over from a previous level
        PlayCacheManage::Cache().clearLevelCount = c.cleared;
        LogCapture log;
        SceneManager::LoadSceneNow("Select");
        // Ten seconds, ample for the icons, the load, the build and the unloading of the select
        // scene.
        Frames(600);
        ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), c.loaded) << "cleared " << c.cleared;
        EXPECT_EQ(PlayCacheManage::Cache().clearLevelCount, c.countAfter);
        EXPECT_EQ(log.count(LogLevel::Error), 0);
        if (std::string(c.loaded) != "End") {
            EXPECT_EQ(SceneManager::GetSceneByName("Select"), nullptr) << "the select scene unloads itself";
            EXPECT_TRUE(log.contains(LogLevel::Info, "complete"));
            EXPECT_TRUE(GameObject::FindByName("HUD")->activeSelf());
        }
        if (std::string(c.loaded) == "LevelA") {
            // What the chain copies belongs to the level and outlives the select scene.
            GameObject* made = GameObject::FindByName("Icon(Clone)");
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->scene()->name(), "LevelA");
            // The level's screen display is the one switched on, not the unloading select scene's.
            bool levelScreen = false;
            // Both screens start inactive under the same id, so this one being active shows that
            // the reference was resolved inside LevelA.
            for (GameObject* root : AllRootObjects()) levelScreen = levelScreen || (root->name() == "LevelScreen" && root->activeSelf());
            EXPECT_TRUE(levelScreen);
        }
    }
}

TEST_F(LevelSelectTest, BarWaitsForTheLoadAndTheMarkerDropsOntoItsIcon) {
    SceneManager::LoadSceneNow("Select");
    Frames(1);
    GameObject* select = GameObject::FindByName("Select");
    // One icon for each entry of the level table, including the one whose scene does not exist.
    ASSERT_EQ(select->childCount(), 3);
    // Nothing is cleared yet, so the marker has been moved under the first icon.
    GameObject* marker = select->GetChild(0)->Find("Marker");
    ASSERT_NE(marker, nullptr);
    // 50 over a scale of 2 starts it 25 up; its first frame has moved it already.
    EXPECT_NEAR(marker->localPosition().y, 25 - 100.0f / 60, 1e-3);
    EXPECT_EQ(SceneHandler::instance().Progress, 0);
    Frames(15);  // about 0.25 s at 100 units a second
    // 16 frames at 100 units a second cover about 26.7 units, more than the 25 it has to fall, so
    // the marker has landed and stays there.
    EXPECT_LT(marker->localPosition().y, 0.05f);
    bool sawBar = false, sawBarEarly = false;
    // Runs until the select scene unloads itself, with 400 frames as a limit. The condition also
    // guards Bar(), which is only called while Select is loaded.
    for (int f = 0; f < 400 && SceneManager::GetSceneByName("Select"); ++f) {
        auto* op = SceneManager::GetSceneByName("LevelA");
        if (Bar()->value() > 0) {
            sawBar = true;
            // The bar counts as early if it has moved before LevelA is present and within the
            // first two seconds.
            if (!op && Time::time() < 2) sawBarEarly = true;
        }
        Frames(1);
    }
    EXPECT_TRUE(sawBar);
    EXPECT_FALSE(sawBarEarly);
    EXPECT_EQ(GameObject::FindByName("Rooms")->GetComponent<RecordingStep>()->runs, 1);
}

// Two cleared levels select the third entry, which the scene list lacks. That must give a single
// error naming it, and Select must stay active.
TEST_F(LevelSelectTest, LevelMissingFromTheSceneListIsAnErrorAndNothingWaits) {
    PlayCacheManage::Cache().clearLevelCount = 2;
    LogCapture log;
    SceneManager::LoadSceneNow("Select");
    Frames(200);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "\"Nowhere\""));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Select");
}

}  // namespace

namespace {

// The shipped road: the select scene loads Level1, whose chain builds the map and its objects.
class ShippedLevelRoadTest : public LevelRoadTest {
protected:
    // The switch to the shipped files comes last, because the base set-up writes its own small
    // language table.
    void SetUp() override {
        LevelRoadTest::SetUp();
        UseRealAssets();
    }
};

TEST_F(ShippedLevelRoadTest, SelectLoadsLevelOneAndUnloadsItself) {
    LogCapture log;
    SceneManager::LoadSceneNow("LevelSelect");
    Frames(1200);
    // Checks line by line rather than by count, so a failure prints the text of the error.
    for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    EXPECT_TRUE(log.contains(LogLevel::Info, "complete"));
    EXPECT_EQ(SceneManager::GetSceneByName("LevelSelect"), nullptr);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "Level1");
    auto* rooms = GameObject::FindByName("Generators")->GetComponent<BFSMapGenerator>();
    // The hero starts in the first room and the boss waits in the last, so at least one more must
    // lie between them.
    ASSERT_GE(rooms->rooms.size(), 3u);
    GameObject* hero = GameObject::FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    const BoundsInt first = rooms->rooms.front(), last = rooms->rooms.back();
    const Vec3 h = hero->position();
    EXPECT_TRUE(h.x >= first.xMin() && h.x <= first.xMax() && h.y >= first.yMin() && h.y <= first.yMax());
    EXPECT_EQ(GameObject::FindByName("BossTrigger(Clone)")->position(), last.center());
    auto* cover = GameObject::FindByName("Cover")->GetComponent<ui::Image>();
    EXPECT_EQ(cover->enabled(), false);
    EXPECT_TRUE(GameObject::FindByName("Canvas/HUD")->activeSelf());
    // The boss room's way out fades to black all the same.
    Exit* exit = nullptr;
    // The search includes inactive objects, since this exit stays switched off until the boss is
    // beaten. It is told from others by its target scene.
    for (Exit* e : GameObject::FindObjectsOfType<Exit>(true))
        if (e->toSceneName == "LevelSelect") exit = e;
    ASSERT_NE(exit, nullptr);
    exit->gameObject()->SetActive(true);
    // The exit has only just been activated and needs a few frames to start before it can be used.
    Frames(3);
    exit->ExitScene();
    Frames(15);
    EXPECT_TRUE(cover->enabled());
    // The level's chain had switched the cover off, so the exit has to enable it again and fade it
    // in from clear. After a quarter of a second it is partly there.
    EXPECT_GT(cover->color.a, 0.2f);
}

TEST_F(ShippedLevelRoadTest, TheBossRoomLocksOnEntryAndOpensAnExitWhenTheBossFalls) {
    SceneManager::LoadSceneNow("LevelSelect");
    Frames(1200);
    GameObject* hero = GameObject::FindWithTag("Player");
    GameObject* trigger = GameObject::FindByName("BossTrigger(Clone)");
    ASSERT_TRUE(hero && trigger);
    GameObject* lockWall = GameObject::FindByName("Grid")->Find("BossLockWall");
    EXPECT_FALSE(lockWall->activeSelf());
    LogCapture log;
    // Kept for the end of the test, where the hero leaves the boss room by going back to this
    // spot.
    const Vec3 start = hero->position();
    hero->setPosition(trigger->position());
    // Time for the entry to be noticed, the wall to rise and the boss to appear.
    Frames(150);
    EXPECT_TRUE(lockWall->activeSelf());
    GameObject* boss = GameObject::FindByName("Boss(Clone)");
    ASSERT_NE(boss, nullptr);
    // Removing the object is enough: the room reacts to the boss being destroyed, whatever the
    // cause.
    Destroy(boss);
    Frames(2);
    EXPECT_FALSE(lockWall->activeSelf());
    EXPECT_TRUE(trigger->Find("ExitToSelect")->activeSelf());
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    Frames(400);  // the slow motion ends
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level1");
    EXPECT_EQ(Time::timeScale(), 1);
    // Out of the room and back in, twice: once beaten, the room no longer raises its wall.
    for (int pass = 0; pass < 2; ++pass) {
        hero->setPosition(start);
        Frames(20);
        hero->setPosition(trigger->position());
        Frames(60);
        EXPECT_FALSE(lockWall->activeSelf()) << "re-entry " << pass;
    }
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// The boss felled by damage (not taken away by the test) goes from its room, so its spawner's
// destruction hook opens the exit and drops the lock wall.
TEST_F(ShippedLevelRoadTest, AFelledBossLeavesItsRoomAndTheExitOpens) {
    SceneManager::LoadSceneNow("LevelSelect");
    Frames(1200);
    GameObject* hero = GameObject::FindWithTag("Player");
    GameObject* trigger = GameObject::FindByName("BossTrigger(Clone)");
    ASSERT_TRUE(hero && trigger);
    GameObject* lockWall = GameObject::FindByName("Grid")->Find("BossLockWall");
    LogCapture log;
    hero->setPosition(trigger->position());
    Frames(150);
    ASSERT_TRUE(lockWall->activeSelf());
    GameObject* boss = GameObject::FindByName("Boss(Clone)");
    ASSERT_NE(boss, nullptr);
    hero->setPosition(trigger->position() + Vec3{-2.5f, 0, 0});  // beside the spill, out of the coins' reach
    Frames(2);
    // Read after the hero has moved aside and before the blow, so the coins counted later are the
    // boss's alone.
    const int gold = GameData::Persistent::PersistManager::instance().gameData.playerData.money;
    // Far more than one blow should need, with no attacker given. The boss must be gone two frames
    // later.
    boss->GetComponent<Enemy>()->Damage(nullptr, 9999, 0);
    Frames(2);
    EXPECT_EQ(GameObject::FindByName("Boss(Clone)"), nullptr);
    EXPECT_FALSE(lockWall->activeSelf());
    EXPECT_TRUE(trigger->Find("ExitToSelect")->activeSelf());
    // Its hoard spills out in a row of coins, one after another, to the right of the room's centre
    // (in the win's slow motion).
    Frames(150);
    // Keeps the coins level with the room's centre, as distances to its right. They are sorted
    // because the order of the root objects need not be the order in which the coins fell.
    std::vector<float> row;
    for (GameObject* o : AllRootObjects())
        if (o->name() == "Coin(Clone)" && std::abs(o->position().y - trigger->position().y) < 0.01f) row.push_back(o->position().x - trigger->position().x);
    std::sort(row.begin(), row.end());
    ASSERT_EQ(row.size(), 6u);
    // Six coins, 0.6 apart and starting at 0.6, so the last one lies at 3.6.
    for (size_t i = 0; i < row.size(); ++i) EXPECT_NEAR(row[i], 0.6f * static_cast<float>(i + 1), 0.01f);
    // Walked along, the row is picked up.
    hero->setPosition(trigger->position() + Vec3{2, 0, 0});
    // From 2 to the right of the centre, the coins between 0.6 and 3.6 are at most 1.6 away. Each
    // is worth 1, hence 6 more gold.
    Frames(120);
    EXPECT_EQ(GameData::Persistent::PersistManager::instance().gameData.playerData.money, gold + 6);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// The lock wall rises over every corridor cell: a hero still in a corridor as it rises (the fight
// set off from the doorway) is stepped off it onto free floor, rather than sealed inside the wall.
TEST_F(ShippedLevelRoadTest, TheLockWallStepsAHeroCaughtInACorridorOntoFreeFloor) {
    SceneManager::LoadSceneNow("LevelSelect");
    Frames(1200);
    GameObject* hero = GameObject::FindWithTag("Player");
    GameObject* trigger = GameObject::FindByName("BossTrigger(Clone)");
    ASSERT_TRUE(hero && trigger);
    auto* lock = GameObject::FindByName("Grid")->Find("BossLockWall")->GetComponent<Tilemap>();
    auto* walls = GameObject::FindByName("Grid/Walls")->GetComponent<Tilemap>();
    // The corridor cell nearest the boss room that has corridor on two opposite sides (a hero there
    // is boxed in on every side once the wall is up), with the hero's box on its centre.
    const Vec3 room = trigger->position();
    Vec3i door{};
    float best = 1e9f;
    // The lock wall's tiles lie on the corridor cells, so its map tells where the corridors run,
    // even while the wall is inactive. A cell qualifies with tiles both left and right of it, or
    // both above and below.
    auto inCorridor = [&](Vec3i c) {
        return (lock->HasTile({c.x - 1, c.y, 0}) && lock->HasTile({c.x + 1, c.y, 0})) || (lock->HasTile({c.x, c.y - 1, 0}) && lock->HasTile({c.x, c.y + 1, 0}));
    };
    // Cells are one unit wide, so adding 0.5 gives the centre. Distance is compared first, and the
    // neighbours are looked up only for a cell nearer than the best so far.
    for (Vec3i c : lock->GetUsedCells())
        if (const float d = std::hypot(c.x + 0.5f - room.x, c.y + 0.5f - room.y); d < best && inCorridor(c)) {
            best = d;
            door = c;
        }
    // The solid collider is what the wall would enclose, so triggers on the hero are passed over.
    Collider2D* body = nullptr;
    for (Collider2D* c : hero->GetComponents<Collider2D>())
        if (!c->isTrigger) body = c;
    ASSERT_NE(body, nullptr);
    // The box need not be centred on the hero's position. Subtracting this offset puts the box,
    // not the position, on the middle of the cell.
    const Vec3 offset = Vec3{body->bounds().center().x, body->bounds().center().y, 0} - hero->position();
    hero->setPosition(Vec3{door.x + 0.5f, door.y + 0.5f, 0} - offset);
    Frames(5);
    // Makes sure the hero really stands in a lock cell before the wall rises, else the test would
    // prove nothing. Floor is used because a plain cast rounds towards zero: -0.5 belongs to cell
    // -1, not 0.
    ASSERT_TRUE(lock->HasTile({static_cast<int>(std::floor(body->bounds().center().x)), static_cast<int>(std::floor(body->bounds().center().y)), 0}));

    // Raises the wall and calls the clearance by hand, so no boss fight is needed.
    GameObject::FindByName("Grid")->Find("BossLockWall")->SetActive(true);
    trigger->GetComponent<LockWallClearance>()->ClearHero();
    Frames(5);
    const Bounds2D box = body->bounds();
    // The box is drawn in by 0.01 on each side, so that merely touching a cell does not count as
    // being in it. A box from 2.0 to 3.0 covers cell 2 only; without the margin, cell 3 would be
    // checked as well.
    for (int x = static_cast<int>(std::floor(box.min.x + 0.01f)); x <= static_cast<int>(std::floor(box.max.x - 0.01f)); ++x)
        for (int y = static_cast<int>(std::floor(box.min.y + 0.01f)); y <= static_cast<int>(std::floor(box.max.y - 0.01f)); ++y) {
            EXPECT_FALSE(lock->HasTile({x, y, 0})) << "the hero is still in the lock wall at " << x << "," << y;
            EXPECT_FALSE(walls->HasTile({x, y, 0})) << "the hero was stepped into a wall at " << x << "," << y;
        }
    EXPECT_LT(std::hypot(box.center().x - (door.x + 0.5f), box.center().y - (door.y + 0.5f)), 8.0f) << "stepped to free floor near by";
}

// The level's shop sells as Home's does: at the stand the prompt shows, E opens the keeper's offer
// in the level's dialogue panel, buying pays the price and heals; a hero short of the price is told
// so in words on the notice panel and keeps his gold.
TEST_F(ShippedLevelRoadTest, TheShopInALevelSellsAsHomesDoes) {
    SceneManager::LoadSceneNow("LevelSelect");
    Frames(1200);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "Level1");
    for (Enemy* e : GameObject::FindObjectsOfType<Enemy>(true)) Destroy(e->gameObject());  // no fight at the stand
    GameObject* hero = GameObject::FindWithTag("Player");
    GameObject* shop = GameObject::FindByName("Shop(Clone)");
    ASSERT_TRUE(hero && shop);
    GameObject* prompt = shop->Find("Prompt");
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->activeSelf());
    LogCapture log;
    hero->setPosition(shop->position());
    Frames(5);
    EXPECT_TRUE(prompt->activeSelf()) << "the prompt shows at the stand";

    GameObject* panel = GameObject::FindByName("Canvas/DialoguePanel");
    ASSERT_NE(panel, nullptr);
    GameObject* box = panel->Find("Box");
    // Expected lines come from the language table by path, so the test does not depend on their
    // wording.
    auto text = [](const char* path) { return LanguageManager::instance().getTextByFullPath(path); };
    // Sends the key down and then up, each with two frames to be noticed; without the release, a
    // second call would not be a new press. An ASSERT in here leaves only the lambda, not the
    // test.
    auto pressE = [&] {
        for (int v : {1, 0}) {
            ASSERT_TRUE(input::InputScript::Play(Json{{"events", {{{"frame", 0}, {"control", "<Keyboard>/e"}, {"value", v}}}}}));
            Frames(2);
        }
    };
    // E at the stand, past the offer, and the first choice: buy.
    auto askToBuy = [&] {
        pressE();
        ASSERT_TRUE(box->activeSelf()) << "E opens the shop's dialogue";
        EXPECT_EQ(box->Find("Line")->GetComponent<ui::Text>()->text, text("Story/ShopOffer"));
        box->Find("Continue")->GetComponent<ui::Button>()->onClick.Invoke();
        Frames(1);
        // The choices are looked up a frame after Continue, once the dialogue has moved on from
        // the offer.
        GameObject* choices = box->Find("Choices");
        ASSERT_TRUE(choices && choices->FirstChild());
        choices->FirstChild()->GetComponent<ui::Button>()->onClick.Invoke();
        Frames(2);
    };
    // Purse and health are references into the live data: writing to them sets up the hero, and
    // reading them later shows what the shop did.
    auto& purse = GameData::Persistent::PersistManager::instance().gameData.playerData.money;
    auto& hp = hero->GetComponent<Actor>()->DataHolder()->BaseData().HP;

    purse = 50;
    // Makes room for the healing, so that a full health bar cannot hide the 5 points gained.
    hp -= 10;
    const int before = hp;
    askToBuy();
    // 50 less the price of 20.
    EXPECT_EQ(purse, 30) << "the price is paid";
    EXPECT_EQ(hp, before + 5) << "and the keeper heals";
    EXPECT_EQ(box->Find("Line")->GetComponent<ui::Text>()->text, text("Story/ShopThanks"));
    box->Find("Continue")->GetComponent<ui::Button>()->onClick.Invoke();
    Frames(1);
    EXPECT_FALSE(box->activeSelf());

    Frames(200);  // past the stand's cool-down
    // Less than the price of 20, so the purchase must be refused and the purse stay at 5.
    purse = 5;
    askToBuy();
    EXPECT_EQ(purse, 5);
    UIBase* top = UIManager::instance().getTopUI();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->gameObject()->name(), "NoticePanel");
    // A missing entry could leave both sides of the next comparison empty and equal, so the text
    // has to exist first.
    ASSERT_FALSE(text("Notice/NotEnoughMoney").empty());
    EXPECT_EQ(top->gameObject()->Find("Text")->GetComponent<ui::Text>()->text, text("Notice/NotEnoughMoney"));
    // Closes the notice and stops the scripted input, so neither carries over into another test.
    UIManager::instance().closeAll();
    input::InputScript::Stop();
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// With three levels cleared, the shipped table has none left to offer. End is active within three
// frames, without the icons and the bar being waited for, and the count is back at 0 for a new
// run.
TEST_F(ShippedLevelRoadTest, EveryLevelClearedLoadsTheEnd) {
    PlayCacheManage::Cache().clearLevelCount = 3;
    SceneManager::LoadSceneNow("LevelSelect");
    Frames(3);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "End");
    EXPECT_EQ(PlayCacheManage::Cache().clearLevelCount, 0);
}

}  // namespace
