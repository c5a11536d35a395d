/*
 * Checks the ways a scene is left and entered: exits touched or used by key, the spawn point, the
 * delayed scene loader and the menu button. The tests call trigger handlers and actions directly,
 * then advance frames, at 60 to the second, and read the active scene, the cover's alpha, the save
 * or the time scale. Save data, run cache and time scale are global, so the fixture resets the
 * save before and after and puts the time scale back.
 */
#include <gtest/gtest.h>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/player_input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/scene/scene_manager.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/dungeon/exit.h"
#include "game/dungeon/init_player.h"
#include "game/dungeon/scene_switch.h"
#include "game/gamedata/persist_manager.h"
#include "support/world_fixture.h"

using namespace engine;
using GameData::Persistent::PersistManager;

namespace {

class ExitsTest : public testing_support::WorldTest {
protected:
    // The scene list and both scene files are written before Here is loaded, since the load needs
    // them. Next holds one object of its own and Here none.
    void SetUp() override {
        WorldTest::SetUp();
        PersistManager::ResetForTests();
        WriteData("scenes.json", R"({"scenes": ["Here", "Next"]})");
        WriteData("scenes/Here.json", R"({"objects": []})");
        WriteData("scenes/Next.json", R"({"objects": [{"id": 1, "name": "Arrived"}]})");
        WriteData("templates/Hero.json", R"({"root": {"id": 1, "name": "Player", "tag": "Player"}})");
        SceneManager::LoadSceneNow("Here");
    }
    // Several tests stop the clock. The scale goes back to 1 here, so a test that fails halfway
    // cannot leave the next one with frozen time.
    void TearDown() override {
        PersistManager::ResetForTests();
        Time::setTimeScale(1);
        WorldTest::TearDown();
    }
    // Builds the least an exit needs: a HUD under a Canvas, a transparent Cover, a Hint child, and
    // two colliders of which only the first belongs to an object tagged Player. The cover is not
    // handed to the exit, so its name matters. The two closing frames let the new components start
    // before a test touches them.
    Exit* MakeExit(bool needPushKey, ui::Image** coverOut = nullptr) {
        World::CreateGameObject("Canvas");
        GameObject* hud = World::CreateGameObject("HUD");
        hud->SetParent(GameObject::FindByName("Canvas"));
        auto* cover = World::CreateGameObject("Cover")->AddComponent<ui::Image>();
        cover->color = Color::Clear();
        if (coverOut) *coverOut = cover;
        GameObject* o = World::CreateGameObject("Exit");
        // Kept inactive until the hint and the fields are in place, so the exit does not wake with
        // an empty target scene.
        o->SetActive(false);
        World::CreateGameObject("Hint")->SetParent(o);
        auto* exit = o->AddComponent<Exit>();
        exit->toSceneName = "Next";
        exit->toPos = "FromLevel";
        exit->needPushKey = needPushKey;
        o->SetActive(true);
        hero_ = World::CreateGameObject("Player");
        hero_->setTag("Player");
        heroCollider_ = hero_->AddComponent<BoxCollider2D>();
        otherCollider_ = World::CreateGameObject("Slime")->AddComponent<BoxCollider2D>();
        Frames(2);
        return exit;
    }
    // Calls the handler without any physics overlap. Going through Component makes the virtual
    // call compile whatever access Exit gives its override.
    static void Enter(Exit* e, Collider2D* c) { static_cast<Component*>(e)->OnTriggerEnter2D(c); }
    static void Leave(Exit* e, Collider2D* c) { static_cast<Component*>(e)->OnTriggerExit2D(c); }
    // An empty string stands for no active scene, so a comparison fails with a readable message
    // and no null is dereferenced.
    static std::string ActiveScene() { return SceneManager::GetActiveScene() ? SceneManager::GetActiveScene()->name() : ""; }

    GameObject* hero_ = nullptr;
    Collider2D* heroCollider_ = nullptr;
    Collider2D* otherCollider_ = nullptr;
};

TEST_F(ExitsTest, ContactExitFadesThenSavesTheSpawnPointAndLoads) {
    ui::Image* cover = nullptr;
    Exit* exit = MakeExit(false, &cover);
    EXPECT_FALSE(exit->gameObject()->Find("Hint")->activeSelf());
    // The Slime's collider has no Player tag, so its touch must not start the leaving sequence.
    Enter(exit, otherCollider_);
    EXPECT_FALSE(exit->IsLeaving());
    Enter(exit, heroCollider_);
    EXPECT_FALSE(GameObject::FindByName("Canvas")->Find("HUD")->activeSelf());
    Enter(exit, heroCollider_);  // touched again during the fade: still one leaving sequence
    // 15 frames are a quarter of a second, inside the fade. The next 20 bring the total to 35, by
    // which time the save and the load are both done.
    Frames(15);
    EXPECT_LT(cover->color.a, 1.0f);
    EXPECT_FALSE(PersistManager::instance().HasData(0)) << "nothing is saved before the cover is black";
    Frames(20);
    EXPECT_EQ(ActiveScene(), "Next");
    // Dropping the state in memory first makes Load(0) prove that the spawn name was really
    // written to the slot.
    PersistManager::ResetForTests();
    ASSERT_TRUE(PersistManager::instance().Load(0));
    EXPECT_EQ(PersistManager::instance().gameData.toPosName, "FromLevel");
}

TEST_F(ExitsTest, ExitFadesACoverThatWasSwitchedOff) {
    // A level's chain switches its cover off once the level shows; leaving still fades to black.
    ui::Image* cover = nullptr;
    Exit* exit = MakeExit(false, &cover);
    cover->setEnabled(false);
    Enter(exit, heroCollider_);
    Frames(15);
    EXPECT_TRUE(cover->enabled());
    // The cover began at alpha 0, so a value between 0.2 and 1 shows a fade under way, not a jump
    // to black.
    EXPECT_GT(cover->color.a, 0.2f);
    EXPECT_LT(cover->color.a, 1.0f);
    Frames(20);
    EXPECT_EQ(ActiveScene(), "Next");
}

// Traces the 2 s debounce, which a press restarts even when it is ignored. Presses fall at frames
// 0, 60, 170 and 291. The third comes 170 frames after the first but only 110, about 1.83 s, after
// the second, so it is still refused. The fourth comes 121 frames after the third, just over 2 s,
// and leaves.
TEST_F(ExitsTest, PushKeyExitDebouncesEveryPress) {
    Exit* exit = MakeExit(true);
    GameObject* hint = exit->gameObject()->Find("Hint");
    Enter(exit, heroCollider_);
    EXPECT_TRUE(hint->activeSelf());
    Leave(exit, heroCollider_);
    EXPECT_FALSE(hint->activeSelf());
    exit->CallAction();  // outside the zone: only arms the debounce
    EXPECT_FALSE(exit->IsLeaving());
    // Inside a second later: ignored, and the debounce starts again at 2 s.
    Frames(60);
    Enter(exit, heroCollider_);
    exit->CallAction();
    EXPECT_FALSE(exit->IsLeaving());
    Frames(110);
    exit->CallAction();
    EXPECT_FALSE(exit->IsLeaving());
    Frames(121);
    exit->CallAction();
    EXPECT_TRUE(exit->IsLeaving());
}

TEST_F(ExitsTest, ExitToAnUnknownSceneIsOff) {
    LogCapture log;
    GameObject* o = World::CreateGameObject("Exit");
    o->SetActive(false);
    o->AddComponent<Exit>()->toSceneName = "Nowhere";
    o->SetActive(true);
    Frames(2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "\"Nowhere\""));
    // Asked to leave directly, the exit must still do nothing. 40 frames is longer than the 35 in
    // which a working exit has changed scene.
    o->GetComponent<Exit>()->ExitScene();
    Frames(40);
    EXPECT_EQ(ActiveScene(), "Here");
}

// Init, A and B stand at x 1, 2 and 3. Only "B" finds its own point at 3; an unknown name, one in
// the wrong case and an empty one fall back to 1, where Init stands as the first child.
TEST_F(ExitsTest, SpawnPointFollowsTheStoredNameExactly) {
    struct Case {
        const char* stored;
        float x;
    };
    for (const Case& c : {Case{"B", 3}, Case{"C", 1}, Case{"b", 1}, Case{"", 1}, Case{"Init", 1}}) {
        GameObject* holder = World::CreateGameObject("Spawns");
        holder->SetActive(false);
        int x = 1;
        for (const char* n : {"Init", "A", "B"}) {
            GameObject* p = World::CreateGameObject(n);
            p->SetParent(holder);
            p->setPosition({static_cast<float>(x++), 0, 0});
        }
        auto* spawn = holder->AddComponent<InitPlayer>();
        holder->SetActive(true);
        EXPECT_EQ(spawn->SpawnPosition(c.stored).x, c.x) << c.stored;
    }
    // With no children to choose from, the holder's own position is the spawn point, whatever name
    // is stored.
    GameObject* bare = World::CreateGameObject("Bare");
    bare->setPosition({7, 8, 0});
    auto* alone = bare->AddComponent<InitPlayer>();
    EXPECT_EQ(alone->SpawnPosition("B"), (Vec3{7, 8, 0}));
}

TEST_F(ExitsTest, SpawnCreatesTheHeroAndTheCameraFollowsOnlyWhenAsked) {
    for (bool follow : {true, false}) {
        auto* cam = World::CreateGameObject("Main Camera")->AddComponent<VirtualCamera>();
        GameObject* holder = World::CreateGameObject("Spawns");
        holder->SetActive(false);
        auto* spawn = holder->AddComponent<InitPlayer>();
        spawn->playerPrefab = AssetStore::Load<Template>("templates/Hero.json");
        spawn->cameraFollowPlayer = follow;
        holder->SetActive(true);
        Frames(3);
        GameObject* hero = GameObject::FindByName("Player(Clone)");
        ASSERT_NE(hero, nullptr);
        // One comparison serves both passes: the camera must follow the hero when asked and must
        // not when not asked.
        EXPECT_EQ(cam->Follow() == hero, follow);
        Destroy(hero);
        Destroy(cam->gameObject());
        Destroy(holder);
        // Gives the destroyed objects a frame to go, so that the second pass finds its own hero by
        // name and not the first one's.
        Frames(1);
    }
}

// With time stopped, the 1 s delay must run on unscaled time: at frame 55 Here is still active, at
// frame 65 Next has loaded and the scale is back at 1. The second handler keeps its default delay,
// loads within a frame and leaves the scale at 0.
TEST_F(ExitsTest, SceneLoadHandlerWaitsRealTimeAndGivesTimeBack) {
    auto* loader = World::CreateGameObject("Loader")->AddComponent<SceneSwitch::SceneLoadHandler>();
    loader->delay = 1;
    Time::setTimeScale(0);  // as while a panel is open
    loader->LoadScene("Next");
    Frames(55);
    EXPECT_EQ(ActiveScene(), "Here");
    Frames(10);
    EXPECT_EQ(ActiveScene(), "Next");
    EXPECT_EQ(Time::timeScale(), 1);

    auto* now = World::CreateGameObject("Now")->AddComponent<SceneSwitch::SceneLoadHandler>();
    Time::setTimeScale(0);
    now->LoadScene("Here");
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Here");
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(ExitsTest, BackStartMenuLeavesFromAStoppedGameWithAFreshRunCache) {
    GameData::Cache::PlayCacheManage::Cache().clearLevelCount = 2;
    GameObject* o = World::CreateGameObject("Back");
    auto* button = o->AddComponent<ui::Button>();
    o->AddComponent<BackStartMenu>()->sceneName = "Next";
    // The component needs a frame to start and attach itself to the button before the click is
    // raised.
    Frames(1);
    Time::setTimeScale(0);
    button->onClick.Invoke();
    // The run cache and the time scale change at the click itself, while the scene follows later,
    // between 10 and 15 frames on.
    EXPECT_FALSE(GameData::Cache::PlayCacheManage::HasCache());
    EXPECT_EQ(Time::timeScale(), 1);
    Frames(10);
    EXPECT_EQ(ActiveScene(), "Here");
    Frames(5);
    EXPECT_EQ(ActiveScene(), "Next");
}

}  // namespace
