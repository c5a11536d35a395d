/*
 * Checks a monster wave from its time tables to its end, the check that fires when a room's
 * monsters are gone, and the win that follows a fight. A wave counts its time down, looks up what
 * to spawn by the time left, fires its end trigger and then clears its monsters. Tests step the
 * world with Frames(), 1/60 s a frame, and watch triggers, object counts and the global time
 * scale. The last fixture loads the real Arena scene in place of small written templates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/backend.h"
#include "engine/render/camera_impulse.h"
#include "engine/render/draw.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/world_text.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/core/state_data_holder.h"
#include "game/actors/player.h"
#include "game/presentation/effects/effect_manager.h"
#include "game/presentation/effects/popup_text.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/actors/enemy.h"
#include "game/dungeon/encounters/fight_outcome.h"
#include "game/dungeon/encounters/monster_wave.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

TEST(WaveTable, FirstRowWhoseWindowHoldsTheTimeWins) {
    const std::vector<GeneratorEntry<int>> split{{{0, 10}, 1}, {{10, 30}, 2}};
    const std::vector<GeneratorEntry<int>> overlapping{{{0, 20}, 1}, {{10, 30}, 2}};
    const std::vector<GeneratorEntry<int>> empty{{{5, 5}, 1}};
    struct Case {
        const std::vector<GeneratorEntry<int>>* table;
        float t;
        std::optional<int> want;
    };
    // A window holds its start but not its end: at 10 the first row of split is over and the
    // second gives 2, at 9.99 the first still gives 1, and at 30 nothing is left. Where rows
    // overlap the earlier one wins, so 15 gives 1. A window from 5 to 5 holds no time at all.
    for (const Case& c : {Case{&split, 10, 2}, Case{&split, 9.99f, 1}, Case{&split, 30, std::nullopt},
                          Case{&overlapping, 15, 1}, Case{&empty, 5, std::nullopt}})
        EXPECT_EQ(FindEntry(*c.table, c.t), c.want) << c.t;
}

class WaveTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        WriteData("templates/Mob.json", R"({"root": {"id": 1, "name": "Mob"}})");
        WriteData("templates/Big.json", R"({"root": {"id": 1, "name": "Big"}})");
    }
    MonsterContinueGenerator* MakeWave() {
        auto* wave = World::CreateGameObject("Wave")->AddComponent<MonsterContinueGenerator>();
        wave->duration = 30;
        // The windows reach to 31 because their end is left out: a wave of 30 starts with 30 left,
        // which a window ending at 30 would miss.
        wave->generatorIntervals = {{{0, 31}, 5.0f}};
        wave->generatorMonsters = {{{0, 31}, {AssetStore::Load<Template>("templates/Mob.json")}}};
        GameObject* point = World::CreateGameObject("Point");
        point->setPosition({3, 4, 5});
        wave->generatorPoints.emplace_back(point);
        return wave;
    }
    static int Count(const char* name) {
        int n = 0;
        for (GameObject* r : AllRootObjects()) n += r->name() == name;
        return n;
    }
};

TEST_F(WaveTest, RegularAndFixedSpawnsFollowTheRemainingTime) {
    MonsterContinueGenerator* wave = MakeWave();
    wave->duration = 29;  // clear of the last 5 s step, which float time may or may not reach
    wave->fixTimeMonsters = {{{20, 25}, AssetStore::Load<Template>("templates/Big.json")}};
    Frames(1);
    std::vector<std::string> order;
    wave->endTrigger.AddListener([&] { order.push_back("end with " + std::to_string(Count("Mob(Clone)")) + " mobs"); });
    wave->StartGenerator();
    EXPECT_EQ(Count("Mob(Clone)"), 1) << "the first regular monster comes with the start";
    // The point stands at z 5, but the monster is placed at z 0.
    EXPECT_EQ(GameObject::FindByName("Mob(Clone)")->position(), (Vec3{3, 4, 0}));
    std::vector<float> fixedAt;
    int bigs = 0;
    for (int f = 0; f < 30 * 60 + 5; ++f) {
        Frames(1);
        // Counting after every frame catches each fixed spawn in the frame it appears, so
        // GetLastTime() gives the time left at that moment.
        if (Count("Big(Clone)") > bigs) {
            bigs = Count("Big(Clone)");
            fixedAt.push_back(wave->GetLastTime());
        }
    }
    // Spawns come with 29, 24, 19, 14, 9 and 4 seconds left, which makes six. The listener still
    // counts them all, so the trigger fires before the monsters are removed.
    EXPECT_EQ(order, (std::vector<std::string>{"end with 6 mobs"}));
    EXPECT_EQ(Count("Mob(Clone)"), 0);
    EXPECT_EQ(Count("Big(Clone)"), 0);
    ASSERT_FALSE(fixedAt.empty());
    EXPECT_LT(fixedAt.front(), 25.0f);
    EXPECT_GT(fixedAt.front(), 24.9f);
    EXPECT_GE(fixedAt.back(), 19.0f);
    // Five spawns in a window of five seconds fit a spacing of about one second: just under 25,
    // 24, 23, 22 and 21 left.
    EXPECT_EQ(fixedAt.size(), 5u);
    EXPECT_EQ(wave->GetLastTime(), 0);
}

TEST_F(WaveTest, KilledMonstersAreSkippedAtTheEnd) {
    MonsterContinueGenerator* wave = MakeWave();
    Frames(1);
    wave->StartGenerator();
    Destroy(GameObject::FindByName("Mob(Clone)"));
    // The frame lets the destruction take effect, so EndGenerator() meets an entry whose monster
    // is already gone.
    Frames(1);
    wave->EndGenerator();
    EXPECT_TRUE(wave->_generatedMonsters.empty());
    EXPECT_EQ(wave->GetLastTime(), 0);
}

TEST_F(WaveTest, WaveWithoutTablesOrPointsRunsItsTimeAndSpawnsNothing) {
    auto* wave = World::CreateGameObject("Wave")->AddComponent<MonsterContinueGenerator>();
    wave->duration = 1;
    int started = 0, ended = 0;
    wave->startTrigger.AddListener([&] { ++started; });
    wave->endTrigger.AddListener([&] { ++ended; });
    Frames(1);
    LogCapture log;
    wave->StartGenerator();
    // The errors are all reported at the start, yet the wave still runs its one second and fires
    // both triggers.
    EXPECT_EQ(log.count(LogLevel::Error), 3);
    EXPECT_TRUE(log.contains(LogLevel::Error, "generatorPoints"));
    Frames(70);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
}

TEST_F(WaveTest, EmptyCheckFiresOnceWhenTheLastWatchedMonsterGoes) {
    LogCapture quiet;  // bare monsters have no core: that is reported and does not matter here
    GameObject* room = World::CreateGameObject("Room");
    // The room stays inactive while it is filled, so the check starts with all three monsters
    // under it and its listener in place.
    room->SetActive(false);
    auto* check = room->AddComponent<EnemiesEmptyCheck>();
    std::vector<GameObject*> monsters;
    for (int i = 0; i < 3; ++i) {
        GameObject* m = World::CreateGameObject("M" + std::to_string(i));
        m->SetParent(room);
        m->AddComponent<Enemy>();
        monsters.push_back(m);
    }
    int fired = 0;
    check->trigger.AddListener([&] { ++fired; });
    room->SetActive(true);
    Frames(1);
    Destroy(monsters[0]);
    Frames(1);
    EXPECT_EQ(fired, 0);
    // Two monsters go in the same frame, and the trigger must still fire only once. The check then
    // switches itself off.
    Destroy(monsters[1]);
    Destroy(monsters[2]);
    Frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(check->enabled());
}

TEST_F(WaveTest, WinPlaysSlowMotionForItsGameTime) {
    struct Case {
        float scale;
        int slowFrames;  // real frames at 1/60 s
        bool warns;
    };
    // The duration is game time: one second at scale 0.2 takes 1 / 0.2 = 5 real seconds, or 300
    // frames. At scale 0 game time would never pass, so the win warns and lasts one real second,
    // 60 frames.
    for (const Case& c : {Case{0.2f, 300, false}, Case{0, 60, true}}) {
        auto* win = World::CreateGameObject("Win")->AddComponent<FightWinController>();
        win->timeScale = c.scale;
        win->timeScaleDuration = 1;
        Frames(1);
        LogCapture log;
        win->Win();
        EXPECT_EQ(Time::timeScale(), c.scale);
        // Three frames either side of the expected end leave room for rounding in the summed float
        // time: 297 still slow, 303 back to normal.
        Frames(c.slowFrames - 3);
        EXPECT_EQ(Time::timeScale(), c.scale) << c.scale;
        Frames(6);
        EXPECT_EQ(Time::timeScale(), 1) << c.scale;
        EXPECT_EQ(log.count(LogLevel::Warning) > 0, c.warns);
        EXPECT_EQ(log.count(LogLevel::Error), 0);
    }
}

TEST_F(WaveTest, LeavingDuringTheSlowMotionGivesTimeBack) {
    auto* win = World::CreateGameObject("Win")->AddComponent<FightWinController>();
    win->timeScale = 0.2f;
    win->timeScaleDuration = 1;
    Frames(1);
    win->Win();
    Frames(30);
    EXPECT_EQ(Time::timeScale(), 0.2f);
    // Only 0.1 s of game time has passed here (30 / 60 x 0.2). The time scale is global, so it
    // would stay slow if the controller went without restoring it.
    Destroy(win->gameObject());
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 1);
}

// The win over the shipped Arena's wave: a full heal shown by its effect and number, the boss's fall
// effect at the win, and a long rumble of the camera.
class ArenaWinTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        GameData::Cache::PlayCacheManage::ResetForTests();
        UIManager::ResetForTests();
        render::Shutdown();
        ASSERT_TRUE(render::Init({true, 960, 540, "win"}));
    }
    // The world goes first, while the managers and renderer its objects may use are still up. The
    // material cache is cleared before the renderer shuts down.
    void TearDown() override {
        WorldTest::TearDown();
        UIManager::ResetForTests();
        GameData::Cache::PlayCacheManage::ResetForTests();
        render::ClearMaterialCache();
        render::Shutdown();
    }
};

TEST_F(ArenaWinTest, AWonFightHealsTheHeroShowsItsEffectsAndShakesTheCamera) {
    ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    // The effects come in by their label, a frame or so after the scene.
    for (int i = 0; i < 120 && !(EffectManager::instance && EffectManager::instance->effectMap.contains(EffectEnum::ItemHPEffect)); ++i)
        Frames(1);
    auto* hero = GameObject::FindObjectOfType<StateMachine::Player>();
    auto* win = GameObject::FindObjectOfType<FightWinController>();
    ASSERT_TRUE(hero && win);
    // A reference into the hero's live data, so the check after Win() reads the healed value.
    auto& numbers = hero->DataHolder()->BaseData();
    numbers.HP = 3;
    // Impulses left from loading would spoil the count of exactly one below.
    CameraImpulseSource::ClearAll();
    LogCapture log;
    win->Win();
    EXPECT_EQ(numbers.HP, numbers.maxHP) << "healed in full";
    const Vec3 heroAt = hero->gameObject()->position();
    // Accepts null, so a missing effect fails the check instead of crashing it. Distance is
    // measured in the plane, without z.
    auto near = [](GameObject* o, Vec3 at) { return o && std::hypot(o->position().x - at.x, o->position().y - at.y) < 0.5f; };
    EXPECT_TRUE(near(GameObject::FindByName("ItemHPEffect(Clone)"), heroAt)) << "the heal's effect on the hero";
    EXPECT_TRUE(near(GameObject::FindByName("BossDieEffect(Clone)"), win->gameObject()->position()));
    bool healNumber = false;
    for (auto* pop : GameObject::FindObjectsOfType<PopupText>())
        if (auto* text = pop->_textMesh.get(); text && text->text == "999" && near(pop->gameObject(), heroAt)) healNumber = true;
    EXPECT_TRUE(healNumber) << "999 over the hero";
    // An assert, because front() on an empty list would be undefined.
    ASSERT_EQ(CameraImpulseManager::ActiveCount(), 1);
    const CameraImpulse& shake = CameraImpulseManager::Impulses().front();
    EXPECT_EQ(shake.shape, ImpulseShape::Rumble);
    EXPECT_FLOAT_EQ(shake.duration, 2.0f);
    EXPECT_GT(std::hypot(shake.velocity.x, shake.velocity.y), 0.0f);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
