#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/render/backend.h"
#include "engine/render/draw.h"
#include "engine/scene/scene_manager.h"
#include "game/actors/actor.h"
#include "game/actors/ai/ai_input_handler.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/msg_core.h"
#include "game/presentation/ui/ui_manager.h"
#include "support/world_fixture.h"

using namespace engine;
using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgKey;
using MsgFramework::MsgTopic;

namespace {

// The shipped Arena driven through the shipped key bindings, as a player would.
class ControlProofTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        input::InputSystem::Reset();
        GameData::Cache::PlayCacheManage::ResetForTests();
        MsgCore<float>::ClearForTests();
        MsgCore<bool>::ClearForTests();
        UIManager::ResetForTests();
        LanguageManager::ResetForTests();
        render::Shutdown();
        ASSERT_TRUE(render::Init({true, 960, 540, "proof"}));
        ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    }
    void TearDown() override {
        input::InputScript::Stop();
        MsgCore<bool>::ClearForTests();
        WorldTest::TearDown();
        UIManager::ResetForTests();
        GameData::Cache::PlayCacheManage::ResetForTests();
        LanguageManager::ResetForTests();
        render::ClearMaterialCache();
        render::Shutdown();
    }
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
