/*
 * Drives the spawner components through time and counts the clones they leave at the root of the
 * world. SetUp writes small JSON templates, which the tests load by path and assign to a spawner;
 * it then runs on an explicit Spawn call or as soon as its object is enabled. Time is stepped with
 * Frames at 60 to the second, with a few frames of slack around expected moments. Boss events are
 * observed through the message bus.
 */
#include <gtest/gtest.h>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "game/actors/actor.h"
#include "game/actors/die_trigger.h"
#include "game/dungeon/encounters/spawners.h"
#include "game/framework/msg_core.h"
#include "support/world_fixture.h"

using namespace engine;
using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgTopic;

namespace {

class SpawnersTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        WriteData("templates/Marker.json", R"({"root": {"id": 1, "name": "Marker", "components": [{"type": "SpriteRenderer"}]}})");
        WriteData("templates/Mob.json", R"({"root": {"id": 1, "name": "Mob"}})");
        WriteData("templates/Boss.json", R"({"root": {"id": 1, "name": "Boss", "components": [
            {"type": "Enemy"}, {"type": "DieTrigger"}]}})");
    }
    // Clones carry the template's root name plus (Clone). Only world roots are looked at, so a
    // clone parented to another object would not be counted.
    static int Count(const char* name) {
        int n = 0;
        for (GameObject* r : AllRootObjects()) n += r->name() == name;
        return n;
    }
    template <class T> T* Make(const char* name) { return World::CreateGameObject(name)->AddComponent<T>(); }
};

TEST_F(SpawnersTest, MonsterComesOnceAfterItsMarkerFades) {
    auto* spawn = Make<EnemySpawn>("Spawn");
    spawn->gameObject()->setPosition({4, 5, 0});
    spawn->preEffect = AssetStore::Load<Template>("templates/Marker.json");
    spawn->target = AssetStore::Load<Template>("templates/Mob.json");
    spawn->preAlpha = 1;
    spawn->delay = 1;
    int destroyed = 0;
    spawn->targetDestroyTrigger.AddListener([&] { ++destroyed; });
    Frames(1);
    spawn->Spawn();
    spawn->Spawn();
    EXPECT_EQ(Count("Marker(Clone)"), 1);
    // The one-second delay is 60 frames: no monster at 58, and by 62 it has replaced the marker.
    Frames(58);
    EXPECT_EQ(Count("Mob(Clone)"), 0);
    Frames(4);
    EXPECT_EQ(Count("Mob(Clone)"), 1);
    EXPECT_EQ(Count("Marker(Clone)"), 0);
    EXPECT_EQ(spawn->target_instance->position(), (Vec3{4, 5, 0}));
    spawn->Spawn();  // spent
    Frames(70);
    EXPECT_EQ(Count("Mob(Clone)"), 1);
    Destroy(spawn->target_instance.get());
    Frames(1);
    EXPECT_EQ(destroyed, 1);
}

struct BossBarListener {
    Actor* shown = nullptr;
    std::vector<float> hidden;
    void OnShow(Actor* a) { shown = a; }
    void OnHide(float v) { hidden.push_back(v); }
};

TEST_F(SpawnersTest, BossSpawnPutsTheBossBarOnTheBus) {
    LogCapture quiet;  // a bare boss has no core: reported, and not what this is about
    BossBarListener bar;
    // Both listeners are attached before the spawn so that Show is not missed. The bus is given
    // the address of a local, so they are removed before it goes out of scope.
    MsgCore<Actor*>::Listen(MsgTopic::Boss, MsgEvent::Show, &bar, &BossBarListener::OnShow);
    MsgCore<float>::Listen(MsgTopic::Boss, MsgEvent::Hide, &bar, &BossBarListener::OnHide);
    auto* spawn = Make<BossSpawn>("BossSpawn");
    spawn->preEffect = AssetStore::Load<Template>("templates/Marker.json");
    spawn->target = AssetStore::Load<Template>("templates/Boss.json");
    Frames(1);
    spawn->Spawn();
    Frames(3);
    ASSERT_TRUE(spawn->target_instance);
    EXPECT_EQ(bar.shown, spawn->target_instance->GetComponent<Actor>());
    EXPECT_TRUE(bar.hidden.empty());
    spawn->target_instance->GetComponent<Combat::DieTrigger>()->Trigger();
    EXPECT_EQ(bar.hidden, (std::vector<float>{0}));
    MsgCore<Actor*>::Remove(MsgTopic::Boss, MsgEvent::Show, &bar, &BossBarListener::OnShow);
    MsgCore<float>::Remove(MsgTopic::Boss, MsgEvent::Hide, &bar, &BossBarListener::OnHide);
}

TEST_F(SpawnersTest, DurationSeriesMakesOneMoreThanMaxTimesThenEnds) {
    GameObject* o = World::CreateGameObject("Series");
    o->SetActive(false);
    auto* series = o->AddComponent<DurationGenerator>();
    series->prefab = AssetStore::Load<Template>("templates/Mob.json");
    series->interval = 2;
    series->maxTimes = 3;
    std::vector<int> madeAt;
    int ended = 0;
    series->endTrigger.AddListener([&] { ++ended; });
    o->SetActive(true);
    int last = 0;
    // Looks before advancing, so f is the number of frames already run and the clone made on
    // enabling is recorded at second 0. Frame 121 gives 121 / 60 = 2. The nine-second bound ends
    // the loop even if the end trigger does not fire.
    for (int f = 0; f < 9 * 60; ++f) {
        if (Count("Mob(Clone)") > last) {
            last = Count("Mob(Clone)");
            madeAt.push_back(f / 60);
        }
        if (ended == 1 && madeAt.size() == 4) {
            // The last clone comes at 6 seconds and the end one interval later, at 8 seconds or
            // frame 480, less two frames of slack.
            EXPECT_GE(f, 8 * 60 - 2);
            break;
        }
        Frames(1);
    }
    EXPECT_EQ(madeAt, (std::vector<int>{0, 2, 4, 6}));
    EXPECT_EQ(ended, 1);
    o->SetActive(false);
    o->SetActive(true);  // spent: the end fires again at once and nothing is made
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(Count("Mob(Clone)"), 4);
}

TEST_F(SpawnersTest, ObjectGeneratorLoopsFollowTheFlagAndTheEnabledState) {
    GameObject* o = World::CreateGameObject("Gen");
    o->SetActive(false);
    auto* gen = o->AddComponent<ObjectGenerator>();
    gen->prefab = AssetStore::Load<Template>("templates/Mob.json");
    gen->interval = 1;
    gen->generate = true;
    o->SetActive(true);
    EXPECT_EQ(Count("Mob(Clone)"), 1);
    o->SetActive(false);
    Frames(120);
    EXPECT_EQ(Count("Mob(Clone)"), 1);
    // Enabling makes one at once, bringing the count to 2, and the loop adds the third a second
    // later.
    o->SetActive(true);  // one loop again, not two
    Frames(61);
    EXPECT_EQ(Count("Mob(Clone)"), 3);
    // In the next 61 frames the new loop makes one at once and one a second later, while the old
    // loop makes one: 3 + 2 + 1 = 6.
    gen->setGenerate(true);  // a second loop beside the first
    Frames(61);
    EXPECT_EQ(Count("Mob(Clone)"), 6);
    // Clearing the flag has to stop both loops, not just the newer one.
    gen->setGenerate(false);
    Frames(120);
    EXPECT_EQ(Count("Mob(Clone)"), 6);
}

TEST_F(SpawnersTest, DistanceGeneratorStepsAlongItsDirection) {
    GameObject* o = World::CreateGameObject("Line");
    o->SetActive(false);
    o->AddComponent<Basic::DirectionMono>()->SetDirection({1, 0});
    auto* line = o->AddComponent<DistanceGenerator>();
    line->prefab = AssetStore::Load<Template>("templates/Mob.json");
    line->distance = 2;
    line->interval = 0.1f;
    line->count = 3;
    o->SetActive(true);
    // Three clones 0.1 s apart need about 18 frames at most, so 30 also shows that the generator
    // stops at count.
    Frames(30);
    std::vector<float> xs;
    for (GameObject* r : AllRootObjects())
        if (r->name() == "Mob(Clone)") xs.push_back(r->position().x);
    // Clone k stands k * distance from the generator at the origin, so the first is at 2 and not
    // at 0.
    EXPECT_EQ(xs, (std::vector<float>{2, 4, 6}));

    LogCapture log;
    GameObject* bare = World::CreateGameObject("Bare");
    bare->AddComponent<DistanceGenerator>()->count = 2;
    Frames(2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "no DirectionMono"));
}

}  // namespace
