#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/assets/template.h"
#include "engine/core/lifecycle.h"
#include "engine/scene/scene_builder.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/input/on_screen_stick.h"
#include "engine/render/backend.h"
#include "engine/render/draw.h"
#include "engine/scene/scene_manager.h"
#include "game/actors/actor.h"
#include "game/actors/ai/ai_input_handler.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/msg_core.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/presentation/ui/cinematic_bars.h"
#include "game/actors/input/player_input_handler.h"
#include "game/gamedata/persist_manager.h"
#include "game/story/story_manager.h"
#include "game/story/story_trigger.h"
#include "engine/core/time.h"
#include "engine/story/dialogue_runner.h"
#include "engine/story/timeline_player.h"
#include "support/world_fixture.h"

using namespace engine;
using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgKey;
using MsgFramework::MsgTopic;

namespace {

// A shipped scene on a fresh save and a headless screen, driven through the shipped key bindings.
class ShippedSceneProof : public testing_support::WorldTest {
protected:
    void Open(const char* scene) {
        WorldTest::SetUp();
        UseRealAssets();
        input::InputSystem::Reset();
        GameData::Cache::PlayCacheManage::ResetForTests();
        GameData::Persistent::PersistManager::ResetForTests();
        MsgCore<float>::ClearForTests();
        MsgCore<bool>::ClearForTests();
        UIManager::ResetForTests();
        LanguageManager::ResetForTests();
        render::Shutdown();
        ASSERT_TRUE(render::Init({true, 960, 540, "proof"}));
        ASSERT_NE(SceneManager::LoadSceneNow(scene), nullptr);
    }
    void TearDown() override {
        input::InputScript::Stop();
        MsgCore<bool>::ClearForTests();
        WorldTest::TearDown();
        Time::setTimeScale(1);
        UIManager::ResetForTests();
        GameData::Cache::PlayCacheManage::ResetForTests();
        GameData::Persistent::PersistManager::ResetForTests();
        LanguageManager::ResetForTests();
        render::ClearMaterialCache();
        render::Shutdown();
    }
};

// The shipped Arena, as a player would drive it.
class ControlProofTest : public ShippedSceneProof {
protected:
    void SetUp() override { Open("Arena"); }
};

TEST_F(ControlProofTest, KeysWalkAttackFireChannelAndLock) {
    auto key = [](int frame, const char* k, int v) {
        return Json{{"frame", frame}, {"control", std::string("<Keyboard>/") + k}, {"value", v}};
    };
    // K is let go before its channel ends: a whole channel fires the imitation catcher, and a
    // take-over would hold the hero when L comes.
    Json events = Json::array({key(10, "d", 1), key(40, "d", 0), key(60, "j", 1), key(62, "j", 0), key(100, "1", 1),
                               key(102, "1", 0), key(140, "2", 1), key(142, "2", 0), key(160, "3", 1), key(162, "3", 0),
                               key(180, "k", 1), key(230, "k", 0),
                               key(330, "l", 1), key(332, "l", 0), key(380, "l", 1), key(382, "l", 0)});
    GameObject* heroObject = GameObject::FindWithTag("Player");
    ASSERT_NE(heroObject, nullptr);
    auto* hero = heroObject->GetComponent<Actor>();
    // The monsters stay where they stand, so that none walks into the hero during its arrival.
    for (auto* ai : GameObject::FindObjectsOfType<Input::AIInputHandler>(true)) {
        ai->CancelInvoke();
        ai->Working(false);
    }
    for (auto* ai : GameObject::FindObjectsOfType<Input::SimpleFollowAI>(true)) ai->Working(false);
    // The arrival holds the hero in "Wait" for 3 s, from 0.1 s after the start; the keys come after.
    auto state = [hero] { return hero->StateMachine().CurrentState()->StateName; };
    for (int i = 0; i < 30 && state() != "Wait"; ++i) Frames(1);
    ASSERT_EQ(state(), "Wait");
    for (int i = 0; i < 240 && state() == "Wait"; ++i) Frames(1);
    ASSERT_NE(state(), "Wait");

    ASSERT_TRUE(input::InputScript::Play(Json{{"events", events}}));
    std::vector<bool> active;
    MsgCore<bool>::Listen(MsgKey::Build(MsgTopic::Skill, MsgEvent::Active, "Player4"), this, 1,
                          [&active](const bool& v) { active.push_back(v); });
    Frames(8);
    const float startX = heroObject->position().x;
    std::vector<std::set<std::string>> seen(5);  // states seen in each stretch of the script
    const int stretches[] = {0, 45, 90, 130, 175, 420};
    for (int s = 0; s < 5; ++s)
        for (int f = stretches[s]; f < stretches[s + 1]; ++f) {
            Frames(1);
            seen[static_cast<size_t>(s)].insert(hero->StateMachine().CurrentState()->StateName);
            if (f == 40) {
                EXPECT_GT(heroObject->position().x, startX + 0.5f) << "D walks right";
            }
        }
    EXPECT_TRUE(seen[0].count("Run"));
    EXPECT_TRUE(seen[1].count("Attack")) << "J attacks";
    EXPECT_TRUE(seen[2].count("Attack")) << "1 fires the slash";
    EXPECT_TRUE(seen[3].count("Skill")) << "2 fires the bolt";
    EXPECT_TRUE(seen[3].count("Wait")) << "3 dashes";
    EXPECT_TRUE(seen[4].count("SkillLoop")) << "K held channels";
    EXPECT_EQ(active, (std::vector<bool>{true, false})) << "L locks, then unlocks";
}

}  // namespace

namespace {

// The shipped Arena's monsters, their watchers, a pillar and the nook, with the hero walked by keys.
TEST_F(ControlProofTest, MonstersWakeGoRoundAPillarLoseTheHeroInTheNookAndSearch) {
    GameObject* heroObject = GameObject::FindWithTag("Player");
    ASSERT_NE(heroObject, nullptr);
    auto* hero = heroObject->GetComponent<Actor>();
    // The caster and the boss fight in the levels, not in the Arena's trial: the shipped ones come in
    // here with their watchers.
    for (auto [name, at] : {std::pair{"Caster", Vec3{11, 8, 0}}, std::pair{"Boss", Vec3{15.5f, 1, 0}}}) {
        if (GameObject::FindByName(name)) continue;
        GameObject* monster = Instantiate(*AssetStore::Load<Template>(std::string("templates/") + name + ".json"), at);
        monster->setName(name);
        GameObject* watcher = Instantiate(*AssetStore::Load<Template>("templates/WatchByDis.json"), Vec3{});
        watcher->setName(std::string("WatchByDis-") + name);
        auto* watch = watcher->GetComponent<ActiveAIByDistance>();
        watch->target.reset(monster);
        watch->distance = 14;
    }
    // Switched off as a level's generator leaves them: the watchers wake every one.
    std::vector<GameObject*> monsters;
    for (const char* name : {"Slime", "Caster", "Toad", "Bat", "Boss"}) {
        GameObject* m = GameObject::FindByName(name);
        ASSERT_NE(m, nullptr) << name;
        ASSERT_NE(GameObject::FindByName(std::string("WatchByDis-") + name), nullptr) << name;
        m->GetComponent<Input::InputHandler>()->Working(false);
        m->SetActive(false);
        monsters.push_back(m);
    }
    Frames(4);
    for (GameObject* m : monsters) {
        EXPECT_TRUE(m->activeSelf()) << m->name();
        if (auto* steering = m->GetComponent<Input::AIInputHandler>()) {
            EXPECT_TRUE(steering->_working) << m->name();
        }
    }
    // The slime alone from here; the wave stays shut.
    GameObject::FindByName("Wave")->SetActive(false);
    for (size_t i = 1; i < monsters.size(); ++i) engine::Destroy(monsters[i]);
    GameObject* slime = monsters[0];
    auto* ai = slime->GetComponent<Input::NormalEnemyAI>();
    ASSERT_NE(ai, nullptr);
    // The arrival's hold ("Wait", from 0.1 s after the start) ends before the keys.
    auto state = [hero] { return hero->StateMachine().CurrentState()->StateName; };
    for (int f = 0; f < 30 && state() != "Wait"; ++f) Frames(1);
    for (int f = 0; f < 400 && state() == "Wait"; ++f) Frames(1);
    ASSERT_NE(state(), "Wait");
    // The hero below the nook, the slime behind the pillar.
    heroObject->setPosition({14, 4, 0});
    slime->setPosition({9, 5.5f, 0});
    ai->_target.reset();
    ai->_targetLastPos = {};
    ai->curExitDuration = 0;

    const Vec2 pillar{11, 6}, pillarHalf{0.5f, 1};
    bool seenEarly = false, overPillar = false, intoPillar = false, lost = false, searched = false, foundAgain = false;
    bool chased = false;
    int leg = 0;
    auto step = [&] {
        Frames(1);
        const Vec3 p = slime->position();
        // The slime's body: 0.6 wide and 0.45 tall above its feet, round at both ends (circles of
        // 0.225 at 0.075 either side of its middle); more than 0.05 of it inside is into it.
        for (float along : {-0.075f, 0.0f, 0.075f}) {
            const Vec2 c{p.x + along, p.y + 0.225f};
            const float dx = std::max(std::abs(c.x - pillar.x) - pillarHalf.x, 0.0f), dy = std::max(std::abs(c.y - pillar.y) - pillarHalf.y, 0.0f);
            intoPillar = intoPillar || std::sqrt(dx * dx + dy * dy) < 0.225f - 0.05f;
        }
        if (std::abs(p.x - pillar.x) < pillarHalf.x && p.y > pillar.y + pillarHalf.y - 0.05f) overPillar = true;
        if (leg == 1) seenEarly = seenEarly || ai->_target;
        if (leg <= 4 && ai->_target == heroObject) chased = true;
        if (leg >= 6 && leg <= 8 && chased && !ai->_target && ai->_targetLastPos != Vec2{0, 0}) lost = true;
        if (lost && !ai->_target && ai->_RefractingPos != Vec2{0, 0}) searched = true;
        if (leg >= 9 && ai->_target == heroObject) foundAgain = true;
    };
    // Each leg holds a key until the hero gets where it goes, or stands for a while.
    auto walk = [&](const char* k, const std::function<bool(Vec3)>& there) {
        ++leg;
        const std::string control = std::string("<Keyboard>/") + k;
        ASSERT_TRUE(input::InputScript::Play(Json{{"events", {{{"frame", 0}, {"control", control}, {"value", 1}}}}}));
        for (int f = 0; f < 180 && !there(heroObject->position()); ++f) step();
        ASSERT_TRUE(there(heroObject->position())) << "leg " << leg;
        ASSERT_TRUE(input::InputScript::Play(Json{{"events", {{{"frame", 0}, {"control", control}, {"value", 0}}}}}));
        step();
    };
    auto stand = [&](int frames) {
        ++leg;
        for (int f = 0; f < frames; ++f) step();
    };
    // Out from behind the pillar and up, where the slime sees the hero and comes round the pillar.
    walk("a", [](Vec3 p) { return p.x <= 12.2f; });
    walk("w", [](Vec3 p) { return p.y >= 8.2f; });
    stand(90);
    // Down, along under the nook and up into it behind its lip: lost, then searched for.
    walk("s", [](Vec3 p) { return p.y <= 3.9f; });
    walk("d", [](Vec3 p) { return p.x >= 16.6f; });
    walk("w", [](Vec3 p) { return p.y >= 7.7f; });
    walk("a", [](Vec3 p) { return p.x <= 14.6f; });
    stand(120);
    // Out again.
    walk("d", [](Vec3 p) { return p.x >= 17.1f; });
    walk("s", [](Vec3 p) { return p.y <= 5.2f; });
    stand(30);
    EXPECT_FALSE(seenEarly) << "the pillar hides the hero at the start";
    EXPECT_TRUE(chased);
    EXPECT_TRUE(overPillar) << "round the pillar's top";
    EXPECT_FALSE(intoPillar);
    EXPECT_TRUE(lost) << "the nook's wall hides the hero; its last seen point is kept";
    EXPECT_TRUE(searched) << "at that point the ring search runs";
    EXPECT_TRUE(foundAgain) << "out of the nook the hero is seen again";
}

}  // namespace

namespace {

// The shipped Home on a fresh save: its intro, skipped or left to end, through the shipped keys.
class HomeProofTest : public ShippedSceneProof {
protected:
    void SetUp() override { Open("Home"); }
    static Json Press(int frame, const char* key) {
        return Json::array({Json{{"frame", frame}, {"control", std::string("<Keyboard>/") + key}, {"value", 1}},
                            Json{{"frame", frame + 2}, {"control", std::string("<Keyboard>/") + key}, {"value", 0}}});
    }
};

TEST_F(HomeProofTest, IntroPlaysWithInputOffAndEscapeThenEnterEndsItAsItsEnd) {
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "to its end");
        if (!skip) {
            GameData::Persistent::PersistManager::ResetForTests();
            ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
        }
        GameObject* heroObject = nullptr;
        for (int f = 0; f < 30 && !heroObject; ++f) {
            Frames(1);
            heroObject = GameObject::FindWithTag("Player");
        }
        ASSERT_NE(heroObject, nullptr);
        auto* input = heroObject->GetComponent<PlayerInputHandler>();
        ASSERT_NE(input, nullptr);
        StoryTrigger* trigger = nullptr;
        for (StoryTrigger* t : GameObject::FindObjectsOfType<StoryTrigger>(true))
            if (t->gameObject()->name() == "IntroTrigger") trigger = t;
        ASSERT_NE(trigger, nullptr);
        int ends = 0;
        trigger->onEnd.AddListener([&ends] { ++ends; });
        Frames(90);
        StoryManager* story = StoryManager::instance.get();
        ASSERT_NE(story, nullptr);
        ASSERT_TRUE(story->isShowing);
        EXPECT_FALSE(input->_working) << "input is off while the intro plays";
        auto* bars = GameObject::FindByName("Canvas/CinematicBars")->GetComponent<CinematicBars>();
        EXPECT_GE(bars->_topBar->sizeDelta.y, bars->height) << "the bars are in";
        GameObject* skipButton = story->_skipButton.get();
        ASSERT_NE(skipButton, nullptr);
        EXPECT_TRUE(skipButton->activeSelf());
        auto* director = GameObject::FindByName("HomeIntroPlayer")->GetComponent<story::TimelinePlayer>();
        if (skip) {
            // The joystick's drags reach the bus after the stick has moved. (The bars hide the
            // HUD while the intro shows.)
            GameObject* stick = GameObject::FindByName("Canvas")->Find("HUD/Joystick");
            ASSERT_NE(stick, nullptr);
            int stickAt = -1, receiverAt = -1, i = 0;
            for (Component* c : stick->GetComponents<Component>()) {
                if (dynamic_cast<input::OnScreenStick*>(c)) stickAt = i;
                if (dynamic_cast<ScreenPointerReciver*>(c)) receiverAt = i;
                ++i;
            }
            EXPECT_GE(stickAt, 0);
            EXPECT_GT(receiverAt, stickAt);
        }

        if (skip) {
            // Escape is the Skip action: the panel opens and game time stops; Enter confirms.
            Json events = Press(5, "escape");
            for (auto& e : Press(60, "enter")) events.push_back(e);
            ASSERT_TRUE(input::InputScript::Play(Json{{"events", events}}));
            Frames(20);
            UIBase* panel = UIManager::instance().getTopUI();
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->gameObject()->name(), "SkipStoryPanel");
            EXPECT_EQ(Time::timeScale(), 0);
            EXPECT_TRUE(story->isShowing);
            Frames(60);
            EXPECT_EQ(UIManager::instance().getTopUI(), nullptr) << "Enter pressed Yes and the panel closed";
            EXPECT_EQ(Time::timeScale(), 1);
        } else {
            for (int f = 0; f < 60 * 30 && story->isShowing; ++f) {
                if (auto* runner = GameObject::FindByName("ElderTalk")->GetComponent<story::DialogueRunner>();
                    runner->isRunning() && f % 20 == 0)
                    runner->StopDialogue();  // the player would read and answer; here the talk ends
                Frames(1);
            }
        }
        EXPECT_FALSE(story->isShowing);
        EXPECT_EQ(director->state(), story::PlayState::Stopped);
        EXPECT_TRUE(input->_working) << "input is on again";
        EXPECT_FALSE(skipButton->activeSelf());
        Frames(60);
        EXPECT_LE(bars->_topBar->sizeDelta.y, 0) << "the bars are out";
        EXPECT_EQ(ends, 1) << "the end event, once";
    }
}

}  // namespace
