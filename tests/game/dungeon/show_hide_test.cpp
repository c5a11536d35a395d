/*
 * Exercises the components that show, hide, fade or destroy dungeon objects, by building objects
 * in a live world and stepping it with Frames at 60 frames to the second. Results are read from
 * activeSelf, or from a Ref that turns false once its object is destroyed. The switch and the
 * touch pad meet through a key in PersistManager, so both must derive the same key from their
 * names. Where fields have to be set before a component starts, its holder stays inactive until
 * then.
 */
#include <gtest/gtest.h>

#include "engine/core/lifecycle.h"
#include "engine/physics/box_collider2d.h"
#include "engine/reflect/registry.h"
#include "engine/render/sprite_renderer.h"
#include "game/dungeon/encounters/show_helpers.h"
#include "game/dungeon/encounters/show_obj.h"
#include "game/gamedata/persist_manager.h"
#include "support/world_fixture.h"

using namespace engine;
using GameData::Persistent::PersistManager;

namespace {

class ShowHideTest : public testing_support::WorldTest {
protected:
    // PersistManager is one shared instance, so a flag left by one test could choose the variant
    // in the next. It is cleared both before and after the test body.
    void SetUp() override {
        WorldTest::SetUp();
        PersistManager::ResetForTests();
    }
    void TearDown() override {
        PersistManager::ResetForTests();
        WorldTest::TearDown();
    }
    // A switch with three variants under it, named as given.
    ShowObj* MakeSwitch(const std::string& name, int variants = 3) {
        GameObject* holder = World::CreateGameObject(name);
        holder->SetActive(false);
        auto* show = holder->AddComponent<ShowObj>();
        for (int i = 0; i < variants; ++i) {
            GameObject* v = World::CreateGameObject("V" + std::to_string(i));
            v->SetParent(holder);
            show->objects.emplace_back(v);
        }
        return show;
    }
    static std::vector<bool> Shown(const ShowObj* show) {
        std::vector<bool> out;
        for (auto& o : show->objects) out.push_back(o->activeSelf());
        return out;
    }
};

TEST_F(ShowHideTest, FlagKeyFollowsSceneUniqueNameOrPlainName) {
    ShowObj* door = MakeSwitch("Door");
    EXPECT_EQ(door->FlagKey(), "Test-Door");
    // The (Clone) suffix is dropped, so an instantiated copy shares its flag with the object of
    // the plain name.
    ShowObj* copy = MakeSwitch("Door(Clone)");
    EXPECT_EQ(copy->FlagKey(), "Test-Door");
    door->LevelNamePrefix = false;
    EXPECT_EQ(door->FlagKey(), "Door");
    auto key = std::make_shared<ShowObjectKey>();
    key->name = "HomeIntro";
    door->key = key;
    EXPECT_EQ(door->FlagKey(), "HomeIntro");
}

TEST_F(ShowHideTest, StoredFlagChoosesTheVariantAfterTheDelay) {
    struct Case {
        const char* flag;  // null: no flag stored
        std::vector<bool> shown;
    };
    // No stored flag means variant 0, but a stored value must parse in full to a valid index. "2x"
    // and " 1" fail on the extra character, "99999999999" does not fit in 32 bits, and 3 is one
    // past the last of three variants; like "-1", they show nothing.
    const Case cases[] = {
        {nullptr, {true, false, false}}, {"-1", {false, false, false}}, {"2", {false, false, true}},
        {"3", {false, false, false}},    {"x", {false, false, false}},  {"2x", {false, false, false}},
        {"", {false, false, false}},     {" 1", {false, false, false}}, {"99999999999", {false, false, false}},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "Gate" + std::to_string(n++);
        if (c.flag) PersistManager::instance().gameData.keyValueData.push_back({"Test-" + name, c.flag});
        ShowObj* show = MakeSwitch(name);
        // Switched on first, so that the all-hidden check one frame later proves the switch itself
        // turned them off.
        for (auto& o : show->objects) o->SetActive(true);
        show->gameObject()->SetActive(true);
        Frames(1);
        EXPECT_EQ(Shown(show), (std::vector<bool>{false, false, false})) << "all hidden at start, flag " << n;
        Frames(12);  // 0.2 s
        EXPECT_EQ(Shown(show), c.shown) << "flag " << (c.flag ? c.flag : "(none)");
    }
}

TEST_F(ShowHideTest, TouchWritesIndexAndSavesSlotZeroWithoutChangingTheShownVariant) {
    ShowObj* show = MakeSwitch("Door");
    show->gameObject()->SetActive(true);
    Frames(13);
    ASSERT_EQ(Shown(show), (std::vector<bool>{true, false, false}));

    // Sharing the name Door with the switch gives the pad the same key, Test-Door, when it uses
    // its own name.
    GameObject* pad = World::CreateGameObject("Door");
    auto* chg = pad->AddComponent<ChgObjShowIndex>();
    chg->isTouch = true;
    chg->keyIsSelf = true;
    chg->index = "1";
    GameObject* hero = World::CreateGameObject("Player");
    hero->setTag("Player");
    GameObject* other = World::CreateGameObject("Slime");
    auto* heroCollider = hero->AddComponent<BoxCollider2D>();
    auto* otherCollider = other->AddComponent<BoxCollider2D>();
    // The handler is called directly, so no overlap or physics step is needed. The collider
    // without the Player tag must leave the flag unset.
    static_cast<Component*>(chg)->OnTriggerEnter2D(otherCollider);
    EXPECT_FALSE(PersistManager::instance().GetValueByKey("Test-Door"));
    static_cast<Component*>(chg)->OnTriggerEnter2D(heroCollider);
    EXPECT_EQ(PersistManager::instance().GetValueByKey("Test-Door"), "1");
    EXPECT_TRUE(PersistManager::instance().HasData(0));
    Frames(1);
    EXPECT_EQ(Shown(show), (std::vector<bool>{true, false, false}));

    // Without its own name and without a key asset it writes nothing.
    auto* loose = World::CreateGameObject("Loose")->AddComponent<ChgObjShowIndex>();
    loose->chgValue("2");
    EXPECT_FALSE(PersistManager::instance().GetValueByKey("Test-Loose"));
}

TEST_F(ShowHideTest, RandomShowShowsDistinctObjectsAndRepeatsUnderASeed) {
    // Each call reseeds and builds five fresh objects, so two results for the same seed differ
    // only if the selection depends on something besides the seed.
    auto pickWithSeed = [&](std::uint64_t seed) {
        Random::Seed(seed);
        auto* r = World::CreateGameObject("Props")->AddComponent<Basic::RandomShow>();
        for (int i = 0; i < 5; ++i) r->objects.emplace_back(World::CreateGameObject("P" + std::to_string(i)));
        r->showCount = 2;
        r->RandomSelect();
        std::vector<bool> shown;
        for (auto& o : r->objects) shown.push_back(o->activeSelf());
        return shown;
    };
    std::vector<bool> first = pickWithSeed(7);
    EXPECT_LE(std::count(first.begin(), first.end(), true), 2);
    EXPECT_GE(std::count(first.begin(), first.end(), true), 1);
    EXPECT_EQ(pickWithSeed(7), first);
    // Never more shown than the array holds.
    auto* few = World::CreateGameObject("Few")->AddComponent<Basic::RandomShow>();
    few->objects.emplace_back(World::CreateGameObject("Only"));
    few->showCount = 4;
    few->RandomSelect();
    EXPECT_TRUE(few->objects[0]->activeSelf());
}

TEST_F(ShowHideTest, FadeHideFadesSpriteAndSoundThenDestroys) {
    GameObject* o = World::CreateGameObject("Smoke");
    auto* fade = o->AddComponent<FadeHide>();
    auto* sr = o->AddComponent<SpriteRenderer>();
    auto* audio = o->AddComponent<AudioSource>();
    audio->volume = 0.3f;
    fade->sr.reset(sr);
    fade->audioSource.reset(audio);
    fade->speed = 2;
    fade->endDestroy = true;
    Ref<GameObject> alive(o);
    Frames(15);  // a quarter second in
    // Alpha falls by speed per second: 1 - 2 * 0.25 = 0.5. The tolerance covers about two frames
    // of fading, at 1/30 each.
    EXPECT_NEAR(sr->GetColor().a, 0.5f, 0.07f);
    EXPECT_EQ(audio->volume, 0.0f);  // it started lower than the sprite, and stops at silence
    Frames(20);
    EXPECT_FALSE(alive);
}

TEST_F(ShowHideTest, ShowHideControllerHidesWhileEnabledAndFindsItsTargetsAgain) {
    GameObject* a = World::CreateGameObject("LockWall");
    GameObject* b = World::CreateGameObject("Exit");
    GameObject* holder = World::CreateGameObject("Hider");
    holder->SetActive(false);
    auto* c = holder->AddComponent<Basic::ShowHideController>();
    // Nowhere matches no object, so an unresolved path has to be tolerated both when hiding and
    // when showing again.
    c->targetPath = {"LockWall", "Exit", "Nowhere"};
    holder->SetActive(true);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    holder->SetActive(false);
    EXPECT_TRUE(a->activeSelf());
    a->SetActive(false);  // no longer findable by name; the cache still knows it
    holder->SetActive(true);
    // Disabling shows the targets without regard to their earlier state: LockWall was already
    // hidden before the controller was enabled, yet ends up active.
    holder->SetActive(false);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(ShowHideTest, ActiveCtrFindsThroughParentOnlyWhenTheTargetIsHidden) {
    GameObject* parent = World::CreateGameObject("Room");
    GameObject* wall = World::CreateGameObject("Wall");
    wall->SetParent(parent);
    auto* byName = World::CreateGameObject("ByName")->AddComponent<ActiveCtr>();
    byName->targetName = "Room/Wall";
    byName->alwaysFind = true;
    auto* byParent = World::CreateGameObject("ByParent")->AddComponent<ActiveCtr>();
    byParent->hasParent = true;
    byParent->targetParentName = "Room";
    byParent->targetName = "Wall";
    byParent->alwaysFind = true;
    Frames(1);
    byName->Active(false);
    EXPECT_FALSE(wall->activeSelf());
    byName->Active(true);  // looked up again by name: a hidden object is not found
    EXPECT_FALSE(wall->activeSelf());
    // Room is still active and can be found by name; the hidden Wall is then reached as its child.
    byParent->Active(true);
    EXPECT_TRUE(wall->activeSelf());
}

class Gatekeeper : public Component {
public:
    bool open = false;
    bool IsOpen() const { return open; }
};

TEST_F(ShowHideTest, CheckShowAsksTheNamedQuery) {
    for (bool answer : {false, true}) {
        GameObject* shown = World::CreateGameObject("Shop");
        GameObject* hidden = World::CreateGameObject("Sign");
        auto* keeper = World::CreateGameObject("Keeper")->AddComponent<Gatekeeper>();
        keeper->open = answer;
        auto* check = World::CreateGameObject("Check")->AddComponent<CheckShow>();
        check->showTarget.reset(shown);
        check->hideTarget.reset(hidden);
        check->checkComponent.reset(keeper);
        check->checkMethod = "IsOpen";
        Frames(1);
        // The target starts hidden whatever the answer will be; the query decides within the next
        // eight frames.
        EXPECT_FALSE(shown->activeSelf());
        Frames(8);
        EXPECT_EQ(shown->activeSelf(), answer);
        EXPECT_EQ(hidden->activeSelf(), !answer);
    }
}

TEST_F(ShowHideTest, DestroyControllerAtOnceOrAfterADelay) {
    Ref<GameObject> now(World::CreateGameObject("Now"));
    now->AddComponent<DestroyController>();
    Ref<GameObject> later(World::CreateGameObject("Later"));
    later->AddComponent<DestroyController>()->delaySeconds = 0.5f;
    // The default delay ends within one frame, while half a second takes 30.
    Frames(1);
    EXPECT_FALSE(now);
    EXPECT_TRUE(later);
    Frames(31);
    EXPECT_FALSE(later);
}

}  // namespace

// Ties the text "IsOpen" to the member function so that checkMethod can name it. The two strings
// must match, and the compiler does not compare them.
MIMIC_REGISTER(Gatekeeper) { type.query("IsOpen", &Gatekeeper::IsOpen); }
