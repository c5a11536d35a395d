/*
 * Plays one long scripted run on real assets: the hero catches a toad in Arena, takes its form,
 * switches away and back with Q, and still wears the form once Home is loaded. InputScript events
 * drive the simulated frames, and the results are read back from PlayCacheManage, the hero's
 * components and the bool message bus. The steps share one cache and build on each other, so they
 * work in the written order alone: each wait must end before the next block reads its state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/render/backend.h"
#include "engine/render/draw.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "game/actors/actor.h"
#include "game/actors/enemy.h"
#include "engine/core/lifecycle.h"
#include "game/actors/ai/ai_input_handler.h"
#include "game/actors/combat/imitate.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/core/skill_controller.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/msg_core.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/ui/hud_bindings.h"
#include "game/presentation/ui/hud_sources.h"
#include "game/presentation/ui/ui_manager.h"
#include "support/world_fixture.h"

using namespace engine;
using GameData::Cache::PlayCacheManage;
using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgKey;
using MsgFramework::MsgTopic;

namespace {

// Builds one script event; value 1 presses and 0 releases, so Key(5, "k", 1) is "<Keyboard>/k"
// going down at frame 5.
Json Key(int frame, const char* key, int value) {
    return Json{{"frame", frame}, {"control", std::string("<Keyboard>/") + key}, {"value", value}};
}

// The shipped Arena, then Home, driven through the shipped key bindings.
class ImitateProofTest : public testing_support::WorldTest {
protected:
    // The renderer is shut down and started again last, so the test runs at its own 960 x 540 size
    // whatever was open before. A failed ASSERT here makes GoogleTest skip the test body, though
    // TearDown still runs.
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        input::InputSystem::Reset();
        PlayCacheManage::ResetForTests();
        GameData::Persistent::PersistManager::ResetForTests();
        MsgCore<float>::ClearForTests();
        MsgCore<bool>::ClearForTests();
        UIManager::ResetForTests();
        LanguageManager::ResetForTests();
        render::Shutdown();
        ASSERT_TRUE(render::Init({true, 960, 540, "imitate-proof"}));
    }
    // The bool bus is cleared before the world goes: its listener holds a reference to a vector
    // local to the test body, which no longer exists here, so a late message would write to dead
    // memory.
    void TearDown() override {
        input::InputScript::Stop();
        MsgCore<bool>::ClearForTests();
        WorldTest::TearDown();
        SceneManager::Reset();
        UIManager::ResetForTests();
        PlayCacheManage::ResetForTests();
        GameData::Persistent::PersistManager::ResetForTests();
        LanguageManager::ResetForTests();
        render::ClearMaterialCache();
        render::Shutdown();
    }
    // Tests the condition before each frame and once more after the last, so a condition that
    // already holds costs no frame and a limit of 30 allows 30 frames and 31 checks.
    bool FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    static Actor* Hero() {
        GameObject* o = GameObject::FindWithTag("Player");
        return o ? o->GetComponent<Actor>() : nullptr;
    }
    static std::string State(Actor* a) { return a->StateMachine().CurrentState()->StateName; }
    // Returns borrowed pointers in the controller's order, so index 3 is the hero's Skill_3; they
    // must not be used after the actor is gone.
    static std::vector<Skill*> Slots(Actor* a) {
        std::vector<Skill*> out;
        for (const auto& s : a->GetComponentInChildren<Core::SkillController>(true)->GetSkills())
            out.push_back(s.get());
        return out;
    }
    // The hero is in "Wait" during its arrival; then it is free.
    bool ArrivalEnds(Actor* hero) {
        // Both waits are needed: a hero that has not entered "Wait" yet would satisfy the second
        // condition at once, before its arrival had begun.
        return FramesUntil([&] { return State(hero) == "Wait"; }, 30) &&
               FramesUntil([&] { return State(hero) != "Wait"; }, 240);
    }
    static std::string SpriteName(GameObject* o) {
        auto sprite = o->GetComponent<SpriteRenderer>()->GetSprite();
        return sprite ? sprite->name : "";
    }
};

TEST_F(ImitateProofTest, TheCatcherTakesTheToadsFormQSwitchesAndHomeKeepsIt) {
    LogCapture log;
    ASSERT_NE(SceneManager::LoadSceneNow("Arena"), nullptr);
    std::vector<std::pair<bool, double>> published;
    MsgCore<bool>::Listen(MsgKey::Build(MsgTopic::Skill, MsgEvent::Imitate), this, 1,
                          [&published](const bool& v) { published.emplace_back(v, Time::time()); });
    // The monsters stay where they stand.
    for (auto* ai : GameObject::FindObjectsOfType<Input::AIInputHandler>(true)) {
        ai->CancelInvoke();
        ai->Working(false);
    }
    for (auto* ai : GameObject::FindObjectsOfType<Input::SimpleFollowAI>(true)) ai->Working(false);
    Actor* hero = Hero();
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(ArrivalEnds(hero));
    GameObject* toad = GameObject::FindByName("Toad(Clone)");
    if (!toad) toad = GameObject::FindByName("Toad");
    ASSERT_NE(toad, nullptr);
    // The toad alone: the wave stays shut and the other monsters go, so the catcher meets the toad.
    if (GameObject* wave = GameObject::FindByName("Wave")) wave->SetActive(false);
    for (Enemy* e : GameObject::FindObjectsOfType<Enemy>(true))
        if (e->gameObject() != toad) engine::Destroy(e->gameObject());
    const auto heroAnimations = hero->GetComponent<Animator>()->GetController();
    const auto toadAnimations = toad->GetComponent<Animator>()->GetController();
    // Taken before the touch, because taking the form changes the definitions inside the same
    // Skill objects; reading them later would compare the new set with itself.
    std::vector<std::shared_ptr<SkillDefine>> toadSkills, ownSkills;
    for (Skill* s : Slots(toad->GetComponent<Actor>())) toadSkills.push_back(s->SkillSet());
    for (Skill* s : Slots(hero)) ownSkills.push_back(s->SkillSet());

    // K held past its channel fires the catcher; D walks the hero into the toad.
    hero->gameObject()->setPosition({toad->position().x - 2.5f, toad->position().y, 0});
    // K stays down for 105 frames and D for 75, starting after K is up. The hero stands 2.5 units
    // left of the toad, so moving right brings the contact.
    ASSERT_TRUE(input::InputScript::Play(
        Json{{"events", Json::array({Key(5, "k", 1), Key(110, "k", 0), Key(115, "d", 1), Key(190, "d", 0)})}}));
    ASSERT_TRUE(FramesUntil([&] { return GameObject::FindByName("ImitateHandler(Clone)") != nullptr; }, 110));
    ASSERT_TRUE(FramesUntil([&] { return PlayCacheManage::Cache().imitateData != nullptr; }, 120))
        << "walking into the toad";
    // May be read up to one frame after the touch itself, which the 0.02 s tolerance below covers
    // at 60 frames a second (about 0.017 s).
    const double touchedAt = Time::time();
    auto& cache = PlayCacheManage::Cache();
    EXPECT_TRUE(cache.isImitated);
    EXPECT_EQ(hero->GetComponent<Animator>()->GetController(), toadAnimations);
    // rfind with position 0 can match just at the start, so 0 means the name begins with "toad_"
    // and a miss gives npos.
    EXPECT_EQ(cache.imitateData->avatar->name.rfind("toad_", 0), 0u) << cache.imitateData->avatar->name;
    EXPECT_EQ(cache.imitateData->skillDefines, toadSkills);
    std::vector<Skill*> slots = Slots(hero);
    // A slot the toad leaves empty keeps the hero's own skill.
    for (size_t j = 0; j < slots.size(); ++j)
        EXPECT_EQ(slots[j]->SkillSet(), toadSkills[j] ? toadSkills[j] : ownSkills[j]) << "slot " << j;
    // The form changes at once but its message is delayed: none yet here, then one within 8
    // frames, about 0.13 s.
    EXPECT_TRUE(published.empty());
    Frames(8);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_TRUE(published[0].first);
    EXPECT_NEAR(published[0].second - touchedAt, 0.1, 0.02) << "Skill/Imitate true 0.1 s later";

    // The own form parked Skill_3's cool-down at the touch; Q puts it back minus the time since.
    const float parked = cache.originImitateData->skillCoolTimes[3];
    const double parkedAt = cache.originImitateData->skillCoolTimesUpdateTime[3];
    // More than 0.5 s must remain, since roughly 8 + 20 frames (0.47 s) pass before Q; otherwise
    // the cool-down could have run out and the subtraction below would go under zero.
    EXPECT_GT(parked, 0.5f);
    input::InputScript::Stop();
    ASSERT_TRUE(input::InputScript::Play(
        Json{{"events", Json::array({Key(20, "q", 1), Key(22, "q", 0), Key(45, "q", 1), Key(47, "q", 0)})}}));
    ASSERT_TRUE(FramesUntil([&] { return !cache.isImitated; }, 90));
    // With 3 s parked and 0.5 s gone, for example, 2.5 s should be left: the cool-down goes on
    // counting while the other form is worn.
    EXPECT_NEAR(slots[3]->GetCoolTime(), parked - static_cast<float>(Time::time() - parkedAt), 0.02f);
    EXPECT_EQ(hero->GetComponent<Animator>()->GetController(), heroAnimations);
    EXPECT_EQ(slots[3]->SkillSet(), ownSkills[3]);
    ASSERT_TRUE(FramesUntil([&] { return cache.isImitated; }, 40));
    EXPECT_EQ(hero->GetComponent<Animator>()->GetController(), toadAnimations);
    Frames(10);
    std::vector<bool> heard;
    for (auto& p : published) heard.push_back(p.first);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));

    // The hero in the toad's form, its colours back.
    Frames(150);
    EXPECT_EQ(SpriteName(hero->gameObject()).rfind("toad_", 0), 0u) << SpriteName(hero->gameObject());
    EXPECT_GE(hero->GetComponent<SpriteRenderer>()->color.r, 1.0f);
    auto dir = testing_support::ScratchDir("shot");
    std::string png = (dir / "imitate.png").string();
    ASSERT_TRUE(render::SaveScreenshot(png));
    // Overwriting lets the test run again while an earlier copy exists; without the option
    // copy_file would throw.
    std::filesystem::copy_file(png, std::filesystem::temp_directory_path() / "mimic-imitate.png",
                               std::filesystem::copy_options::overwrite_existing);

    // Home: the fresh hero wears the held form after its arrival, and the HUD shows its avatar
    // (the intro, which hides the HUD, seen before).
    input::InputScript::Stop();
    GameData::Persistent::PersistManager::instance().SetValueByKey("HomeIntro", "-1");
    ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
    Frames(2);
    // Looked up again, because the earlier pointer belongs to the hero of the scene just replaced.
    hero = Hero();
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(ArrivalEnds(hero));
    EXPECT_TRUE(PlayCacheManage::Cache().isImitated);
    EXPECT_EQ(hero->GetComponent<Animator>()->GetController(), toadAnimations);
    Frames(2);
    EXPECT_EQ(SpriteName(hero->gameObject()).rfind("toad_", 0), 0u) << SpriteName(hero->gameObject());
    auto* avatar = GameObject::FindObjectOfType<UIBindAvatar>();
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(avatar->imageMain);
    EXPECT_EQ(avatar->imageMain->sprite, UI::BindData::HudSources::Avatar(PlayCacheManage::Cache().imitateData));
    auto own = UI::BindData::HudSources::Avatar(PlayCacheManage::Cache().originImitateData);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->name, "ui_avatar_hero_0") << "the hero's own form shows its drawn avatar";
    // The capture began before the first scene load, so an error logged at either load or in
    // between fails the test.
    for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
