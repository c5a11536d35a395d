/*
 * Checks how a hero takes a monster's form and gets its own back: skills per slot, cool-downs,
 * animations, tint and the Skill/Imitate message. Templates are written as JSON and instantiated,
 * then frames run until the controller knows the hero. After that a form is taken by
 * GetImitateData followed by Imitate, or through a catcher's HandleTouch. Both forms sit in the
 * static PlayCacheManage, which ResetWorld leaves alone, so a test that resets the world either
 * resets the cache too or has to reckon with what it holds. Messages come about 0.1 s after a
 * change.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "game/actors/combat/imitate.h"
#include "game/actors/core/skill_controller.h"
#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/framework/msg_core.h"
#include "game/presentation/effects/effect_behaviours.h"
#include "actor_fixture.h"

using engine::GameObject;
using engine::Time::setTimeScale;
using GameData::Cache::ImitateController;
using GameData::Cache::ImitateData;
using GameData::Cache::PlayCacheManage;
using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgKey;
using MsgFramework::MsgTopic;

namespace {

// A hero with `slots` slots holding H0, H1, ... and monsters with their own animations, picture
// and skills M0, M1, ... on the first `skills` of their `slots` slots; a scene controller.
class ImitateTest : public testing_support::ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        MsgCore<bool>::ClearForTests();
        WriteData("animations/m.json",
                  R"({"clips": [{"name": "Idle", "sheet": "t", "frames": ["c"], "fps": 6, "loop": true},
                                {"name": "Run", "sheet": "t", "frames": ["c", "b"], "fps": 10, "loop": true},
                                {"name": "Attack", "sheet": "t", "frames": ["c", "a"], "fps": 12, "loop": false}]})");
        WriteData("materials/Dissolve.json", R"({"kind": "Dissolve", "floats": {"_Amount": 0}})");
        for (int i = 0; i < 7; ++i) {
            for (const char* kind : {"H", "M"})
                WriteData("data/skill/" + std::string(kind) + std::to_string(i) + ".json",
                          R"({"type": "SkillDefine",
                              "fields": {"coolTime": 4, "skills": [{"animationName": "Attack"}]}})");
        }
        MsgCore<bool>::Listen(MsgKey::Build(MsgTopic::Skill, MsgEvent::Imitate), this, 1,
                              [this](const bool& v) { published.emplace_back(v, engine::Time::time()); });
    }
    void TearDown() override {
        // The time scale is global: left at 0 it would freeze the next test's game clock. The
        // listener captures `this`, so it must go before the fixture does.
        setTimeScale(1);
        MsgCore<bool>::ClearForTests();
        ActorTest::TearDown();
    }
    // Slot children as JSON, joined by commas. The first `skills` of them name a skill file, the
    // rest have a Skill without data: Slots("M", 1, 2) gives Skill_0 with M0.json and a bare
    // Skill_1.
    static std::string Slots(const char* kind, int skills, int slots) {
        std::string out;
        for (int i = 0; i < slots; ++i) {
            std::string data = i < skills ? R"(, "fields": {"SkillSet": "data/skill/)" + std::string(kind) +
                                                std::to_string(i) + R"(.json"})"
                                          : "";
            out += std::string(i ? ", " : "") + R"({"name": "Skill_)" + std::to_string(i) +
                   R"(", "components": [{"type": "Skill")" + data + "}]}";
        }
        return out;
    }
    // Writes a template file called after `name` and instantiates it. T has to be the component
    // that `type` puts on the root, or GetComponent finds nothing to return. "Player" as type
    // selects the player's data holder and tag; any other type is tagged as a monster.
    template <class T>
    T* Make(const std::string& name, const std::string& type, const std::string& controller, const std::string& sprite,
            const std::string& slots, engine::Vec3 at) {
        std::string holder = type == "Player" ? "PlayerDataHolder" : "StateDataHolder";
        std::string path = "templates/" + name + ".json";
        std::string tag = type == "Player" ? "Player" : "Monster";
        WriteData(path, R"({"root": {"name": ")" + name + R"(", "id": 1, "tag": ")" + tag + R"(", "components": [
              {"type": ")" + type + R"("},
              {"type": "Animator", "fields": {"runtimeAnimatorController": ")" + controller + R"("}},
              {"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic"}}, {"type": "BoxCollider2D"},
              {"type": "SpriteRenderer", "fields": {"sprite": "sprites/t.json#)" + sprite + R"("}},
              {"type": "DieTrigger"}, {"type": "ScriptedInput"},
              {"type": "DissolveEffect", "fields": {"speed": 1, "effectMaterial": "materials/Dissolve.json"}}],
            "children": [{"name": "VertigoPosition", "position": [0, 1, 0]},
              {"name": "Core", "components": [{"type": "CoreController"}, {"type": "Movement"},
                 {"type": ")" + holder + R"(", "fields": {"defaultStateData": "data/state/T.json"}}],
               "children": [{"name": "Skills", "components": [{"type": "SkillController"}],
                             "children": [)" + slots + "]}]}]}}");
        GameObject* o = engine::Instantiate(*engine::AssetStore::Load<engine::Template>(path), at);
        return o ? o->GetComponent<T>() : nullptr;
    }
    StateMachine::Player* Hero(int slots = 3) {
        return Make<StateMachine::Player>("Player", "Player", "animations/t.json", "a", Slots("H", slots, slots), {});
    }
    Enemy* Monster(const std::string& name, int skills, int slots = 5) {
        return Make<Enemy>(name, "Enemy", "animations/m.json", "c", Slots("M", skills, slots), {3, 0, 0});
    }
    ImitateController* Controller() {
        return engine::World::CreateGameObject("Imitate")->AddComponent<ImitateController>();
    }
    // Frames until the controller has put its hero in hand.
    void Ready(ImitateController* c) {
        // Gives up after 10 frames. The ASSERT leaves only this function, so the calling test
        // carries on with its next line even then.
        for (int i = 0; i < 10 && !c->PlayerReady(); ++i) Frames(1);
        ASSERT_TRUE(c->PlayerReady());
    }
    static std::vector<Skill*> SlotsOf(AbstractrActor* a) {
        std::vector<Skill*> out;
        for (const auto& s : a->gameObject()->GetComponentInChildren<Core::SkillController>(true)->GetSkills())
            out.push_back(s.get());
        return out;
    }
    static std::string DataOf(Skill* s) {
        // The file name alone: "data/skill/M0.json" becomes "M0.json". A slot without data gives
        // "none".
        return s->SkillSet() ? s->SkillSet()->assetPath.substr(s->SkillSet()->assetPath.rfind('/') + 1) : "none";
    }
    static engine::Collider2D* Body(AbstractrActor* a) { return a->GetComponent<engine::BoxCollider2D>(); }
    // Takes the monster's form through the controller, as a catcher's touch does.
    static void TakeForm(ImitateController* c, AbstractrActor* monster) {
        // GetImitateData has to come first: it stores the form found through the monster's
        // collider, and Imitate puts the stored form on.
        c->GetImitateData(Body(monster));
        c->Imitate();
    }
    // Steps at 60 frames a second. Adding 0.5 rounds instead of cutting off, so 0.85 s is 51
    // frames even if the product falls just below that.
    static void Run(float seconds) { engine::Loop::RunFrames(static_cast<int>(seconds * 60 + 0.5f), 1.0f / 60); }
    // Tests call HandleTouch themselves, so the collider need not meet anything. `duration` is the
    // time in seconds after which a catcher that touched nothing goes.
    Combat::ImitateHandler* Catcher(float duration = 3) {
        GameObject* o = engine::World::CreateGameObject("Catcher");
        o->AddComponent<engine::SpriteRenderer>();
        o->AddComponent<engine::BoxCollider2D>()->isTrigger = true;
        o->AddComponent<TouchTrigger>();
        auto* h = o->AddComponent<Combat::ImitateHandler>();
        h->duration = duration;
        return h;
    }
    std::vector<std::pair<bool, double>> published;
};

TEST_F(ImitateTest, AParkedCoolDownRunsOnTheGameClockWhileItsFormIsOff) {
    struct Case {
        // The slot starts with 4 s. 4 - 3 leaves 1, 4 - 5 stops at 0, and a pause of 2 s at time
        // scale 0 takes nothing off, so the last case is 4 - 3 = 1 again.
        float worn, paused, expected;
    } cases[] = {{3, 0, 1}, {5, 0, 0}, {3, 2, 1}};
    for (const Case& c : cases) {
        engine::Loop::ResetWorld();
        // The run cache outlives ResetWorld, so the former case's forms would otherwise still be
        // held here.
        PlayCacheManage::ResetForTests();
        ImitateController* controller = Controller();
        auto* hero = Hero();
        auto* toad = Monster("Toad", 2);
        Ready(controller);
        std::vector<Skill*> slots = SlotsOf(hero);
        slots[1]->SetCoolTime(4);
        TakeForm(controller, toad);
        EXPECT_EQ(slots[1]->GetCoolTime(), 0) << "a fresh form starts with every slot ready";
        Run(c.worn / 2);
        setTimeScale(0);
        Run(c.paused);
        setTimeScale(1);
        Run(c.worn / 2);
        controller->Recover();
        EXPECT_NEAR(slots[1]->GetCoolTime(), c.expected, 0.02f) << c.worn << " s worn, " << c.paused << " s paused";
    }
}

TEST_F(ImitateTest, AFormShorterThanTheSlotsLeavesTheOthersAndTheWayBackSwapsThemAll) {
    ImitateController* controller = Controller();
    auto* hero = Hero(3);
    // The toad has two slots, the hero three: slot 2 lies outside the form and is neither swapped
    // nor parked.
    auto* toad = Monster("Toad", 2, 2);
    Ready(controller);
    std::vector<Skill*> slots = SlotsOf(hero);
    slots[2]->SetCoolTime(2.5f);
    TakeForm(controller, toad);
    EXPECT_EQ(DataOf(slots[0]) + DataOf(slots[1]) + DataOf(slots[2]), "M0.jsonM1.jsonH2.json");
    EXPECT_EQ(slots[2]->GetCoolTime(), 2.5f) << "the slot beyond the form keeps its cool-down";
    Run(1);
    EXPECT_NEAR(slots[2]->GetCoolTime(), 1.5f, 0.02f);
    // The own form covers all three slots, so the way back also writes slot 2. Nothing was parked
    // for it, so its remaining 1.5 s give way to the store's 0.
    controller->Recover();
    EXPECT_EQ(DataOf(slots[0]) + DataOf(slots[1]) + DataOf(slots[2]), "H0.jsonH1.jsonH2.json");
    EXPECT_EQ(slots[2]->GetCoolTime(), 0) << "resumed from the own form's store, never parked there";
}

TEST_F(ImitateTest, TheSwitchTouchesNoMoreSlotsThanTheFormTheHeroAndTheStoreHave) {
    struct Case {
        // The number touched is the smallest of skills, slots and the store's five entries: min(7,
        // 3, 5) = 3, min(6, 6, 5) = 5, min(2, 3, 5) = 2.
        int skills, slots, touched;
    } cases[] = {{7, 3, 3}, {6, 6, 5}, {2, 3, 2}};
    for (const Case& c : cases) {
        engine::Loop::ResetWorld();
        std::vector<engine::Ref<Skill>> slots;
        for (int i = 0; i < c.slots; ++i)
            slots.emplace_back(engine::World::CreateGameObject("Skill_" + std::to_string(i))->AddComponent<Skill>());
        ImitateData on, off;
        for (int i = 0; i < c.skills; ++i)
            on.skillDefines.push_back(
                engine::AssetStore::Load<SkillDefine>("data/skill/M" + std::to_string(i) + ".json"));
        GameData::Cache::SwapSlots(on, off, slots, 0);
        int swapped = 0;
        // The slots began without data, so one that has data now was reached by the swap.
        for (auto& s : slots) swapped += s->SkillSet() != nullptr;
        EXPECT_EQ(swapped, c.touched) << c.skills << " skills on " << c.slots << " slots";
    }
}

TEST_F(ImitateTest, AHeroCreatedLaterWearsTheHeldFormOverItsSlotsFirstApply) {
    // The run cache as a former scene left it: the toad's form held and worn.
    ImitateController* first = Controller();
    auto* hero = Hero();
    auto* toad = Monster("Toad", 2);
    Ready(first);
    TakeForm(first, toad);
    const auto toadAnimations = toad->GetComponent<engine::Animator>()->GetController();
    // The cache is not reset here, as it has to carry the form over. The toad goes with its world,
    // so the form must come from the held data alone.
    engine::Loop::ResetWorld();

    ImitateController* controller = Controller();
    // The controller runs five frames with no hero present, so it must keep looking. The later
    // hero brings its own H skills, and the held form has to end up over them; H2 stays, as the
    // toad has only two skills.
    Frames(5);
    hero = Hero();
    Frames(4);
    std::vector<Skill*> slots = SlotsOf(hero);
    EXPECT_EQ(DataOf(slots[0]) + DataOf(slots[1]) + DataOf(slots[2]), "M0.jsonM1.jsonH2.json");
    EXPECT_EQ(hero->GetComponent<engine::Animator>()->GetController(), toadAnimations);
    EXPECT_TRUE(controller->PlayerReady());
}

TEST_F(ImitateTest, PuttingAFormOnWithNoOwnFormSavedSavesItFirst) {
    ImitateController* controller = Controller();
    auto* hero = Hero();
    auto* toad = Monster("Toad", 2);
    Ready(controller);
    PlayCacheManage::ClearCache();  // dropped while a catcher was out
    // The own form has to be stored before the slots are overwritten. Saved afterwards it would
    // hold M data, and Recover could not bring H0 and H1 back.
    TakeForm(controller, toad);
    ASSERT_NE(PlayCacheManage::Cache().originImitateData, nullptr);
    controller->Recover();
    std::vector<Skill*> slots = SlotsOf(hero);
    EXPECT_EQ(DataOf(slots[0]) + DataOf(slots[1]), "H0.jsonH1.json");
}

TEST_F(ImitateTest, TheCatcherTakesOneFormAndHoldsTheHeroThroughTheDissolve) {
    ImitateController* controller = Controller();
    auto* hero = Hero();
    auto* toad = Monster("Toad", 2);
    auto* bat = Monster("Bat", 1);
    Combat::ImitateHandler* catcher = Catcher();
    // The Ref turns false once the object is destroyed, where a raw pointer would dangle.
    engine::Ref<GameObject> alive(catcher->gameObject());
    Ready(controller);
    EXPECT_EQ(catcher->gameObject()->parent(), hero->gameObject()) << "it rides on the hero";
    const double touchedAt = engine::Time::time();
    catcher->HandleTouch(Body(toad));
    catcher->HandleTouch(Body(bat));  // a second contact of the same step
    EXPECT_EQ(PlayCacheManage::Cache().imitateData->avatar, toad->GetComponent<engine::SpriteRenderer>()->GetSprite());
    EXPECT_EQ(Current(hero), "Wait");
    EXPECT_FALSE(hero->GetComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_TRUE(published.empty()) << "not at once";
    Run(0.2f);
    ASSERT_EQ(published.size(), 1u) << "one take-over";
    EXPECT_TRUE(published[0].first);
    EXPECT_NEAR(published[0].second - touchedAt, 0.1, 0.02);
    // Now 1.05 s after the touch: the dissolve, with speed 1, is over and the hero is let go.
    Run(0.85f);
    EXPECT_EQ(Current(hero), "Idle");
    auto* sr = hero->GetComponent<engine::SpriteRenderer>();
    EXPECT_TRUE(sr->enabled());
    EXPECT_LT(sr->color.r, 0.1f) << "back in blue";
    // By now 3.15 s have passed, more than the catcher's duration of 3, yet it is still there:
    // after a touch it stays for 10 s instead.
    Run(2.1f);
    EXPECT_GE(sr->color.r, 1.0f) << "normal colours after about 2 s";
    EXPECT_TRUE(alive);
    Run(7);
    EXPECT_FALSE(alive) << "gone 10 s after the touch";
}

TEST_F(ImitateTest, TouchesOfObjectsWithoutAWholeFormOrWithoutAControllerAreIgnored) {
    ImitateController* controller = Controller();
    Hero();
    auto* toad = Monster("Toad", 2);
    Combat::ImitateHandler* catcher = Catcher();
    Frames(3);
    GameObject* rock = engine::World::CreateGameObject("Rock");
    auto* rockBody = rock->AddComponent<engine::BoxCollider2D>();
    GameObject* statue = engine::World::CreateGameObject("Statue");
    statue->AddComponent<engine::Animator>();
    statue->AddComponent<engine::SpriteRenderer>();
    auto* statueBody = statue->AddComponent<engine::BoxCollider2D>();
    // The rock has neither animator nor sprite renderer, the statue has both but no skills, and
    // the last touch has no collider at all. `touched` has to stay false, since a catcher takes
    // only one form.
    std::vector<engine::Collider2D*> touches{rockBody, statueBody, nullptr};
    for (engine::Collider2D* touched : touches) {
        catcher->HandleTouch(touched);
        EXPECT_FALSE(catcher->touched);
    }
    // With the controller gone even the toad, which has a whole form, must be refused, and the
    // cache must still hold no form at the end.
    engine::Destroy(controller->gameObject());
    Frames(1);
    catcher->HandleTouch(Body(toad));
    EXPECT_FALSE(catcher->touched) << "no controller in the scene";
    EXPECT_EQ(PlayCacheManage::Cache().imitateData, nullptr);
}

TEST_F(ImitateTest, TheAvatarInputSwitchesBackAndForthAndDoesNothingBeforeTheHeroIsKnown) {
    ImitateController* controller = Controller();
    auto switchInput = [] { MsgCore<float>::Invoke(MsgTopic::Input, MsgEvent::Avatar, 1.0f); };
    switchInput();  // no hero yet
    // 0.2 s outlast the 0.1 s delay, so an empty list means no message rather than one still to
    // come.
    Run(0.2f);
    EXPECT_TRUE(published.empty());
    EXPECT_FALSE(PlayCacheManage::Cache().isImitated);

    auto* hero = Hero();
    auto* toad = Monster("Toad", 2);
    Ready(controller);
    switchInput();  // no form held: the state only
    Run(0.2f);
    EXPECT_TRUE(published.empty());
    TakeForm(controller, toad);
    std::vector<bool> worn;
    // TakeForm has put the form on, so the first switch takes it off: false, true, false. No frame
    // runs in between, as the slots change at once.
    for (int i = 0; i < 3; ++i) {
        switchInput();
        worn.push_back(PlayCacheManage::Cache().isImitated);
        EXPECT_EQ(DataOf(SlotsOf(hero)[0]), worn.back() ? "M0.json" : "H0.json");
    }
    EXPECT_EQ(worn, (std::vector<bool>{false, true, false}));
    Run(0.2f);
    std::vector<bool> heard;
    for (auto& p : published) heard.push_back(p.first);
    // One true from TakeForm, then one message per switch. All four were pending together, and
    // none may replace another.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ImitateTest, ADeadHeroIsNeverTakenBackToIdle) {
    // By the avatar input, and by the catcher's dissolve when the hero dies during it.
    for (bool byCatcher : {false, true}) {
        engine::Loop::ResetWorld();
        PlayCacheManage::ResetForTests();
        ImitateController* controller = Controller();
        auto* hero = Hero();
        auto* toad = Monster("Toad", 2);
        Combat::ImitateHandler* catcher = Catcher();
        Ready(controller);
        if (byCatcher) {
            catcher->HandleTouch(Body(toad));
            // 0.5 s lies inside the dissolve, and the second that follows passes its end at about
            // 1 s, where a living hero goes back to "Idle".
            Run(0.5f);
            hero->ChgState("Die");
            Run(1);
        } else {
            TakeForm(controller, toad);
            hero->ChgState("Die");
            MsgCore<float>::Invoke(MsgTopic::Input, MsgEvent::Avatar, 1.0f);
        }
        EXPECT_EQ(Current(hero), "Die") << (byCatcher ? "catcher" : "avatar input");
    }
}

TEST_F(ImitateTest, ACatcherThatTouchesNothingGoesAfterItsDuration) {
    struct Case {
        float duration;
        // 0.5 s is 30 frames at 60 a second. A duration of 0 or below still lets the catcher live
        // through one frame; in each case it is gone two frames later.
        int framesAlive;
    } cases[] = {{0.5f, 30}, {0, 1}, {-1, 1}};
    for (const Case& c : cases) {
        engine::Loop::ResetWorld();
        Controller();
        Hero();
        engine::Ref<GameObject> alive(Catcher(c.duration)->gameObject());
        Frames(c.framesAlive);
        EXPECT_TRUE(alive) << c.duration;
        Frames(2);
        EXPECT_FALSE(alive) << c.duration;
    }
}

}  // namespace
