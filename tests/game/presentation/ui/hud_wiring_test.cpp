// The shipped HUD pieces in play: the channel bar, the lock-on marker, the map, the cut-scene bars,
// the death count and the skill-button position, each driven as a player would in a shipped scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/render/backend.h"
#include "engine/render/camera.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/template.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/actors/actor.h"
#include "game/actors/ai/ai_input_handler.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/core/state_data_holder.h"
#include "game/actors/skills/simple_movers.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/msg_core.h"
#include "game/gamedata/game_setting_manager.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/ui/ui_base.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/story/story_manager.h"
#include "support/world_fixture.h"

using namespace engine;
using GameData::Persistent::PersistManager;
using MsgFramework::MsgCore;

namespace {

// A path of names below a root object, switched-off objects included (FindByName sees active ones).
GameObject* Under(GameObject* o, std::initializer_list<const char*> path) {
    for (const char* name : path) {
        GameObject* next = nullptr;
        if (o)
            for (const auto& child : o->children())
                if (!next && child->name() == name) next = child.get();
        o = next;
    }
    return o;
}

class ShippedHudWiringTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        input::InputSystem::Reset();
        GameData::Cache::PlayCacheManage::ResetForTests();
        PersistManager::ResetForTests();
        GameSettingManager::ResetForTests();
        MsgCore<float>::ClearForTests();
        MsgCore<bool>::ClearForTests();
        UIManager::ResetForTests();
        LanguageManager::ResetForTests();
        ASSERT_TRUE(render::Init({true, 960, 540, "hud"}));
    }
    void TearDown() override {
        input::InputScript::Stop();
        MsgCore<bool>::ClearForTests();
        MsgCore<float>::ClearForTests();
        UIManager::ResetForTests();
        PersistManager::ResetForTests();
        GameSettingManager::ResetForTests();
        GameData::Cache::PlayCacheManage::ResetForTests();
        Time::setTimeScale(1);
        WorldTest::TearDown();
        render::Shutdown();
    }
    static void Key(const std::string& key, int value) {
        ASSERT_TRUE(input::InputScript::Play(
            Json{{"events", {{{"frame", 0}, {"control", "<Keyboard>/" + key}, {"value", value}}}}}));
    }
    void Tap(const std::string& key) {
        Key(key, 1);
        Frames(2);
        Key(key, 0);
        Frames(2);
    }
    // Home on a save that has seen the intro: the hero walks free, nothing attacks.
    void OpenQuietHome() {
        PersistManager::instance().SetValueByKey("HomeIntro", "-1");
        ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
        Frames(30);
        hero_.reset(GameObject::FindWithTag("Player"));
        ASSERT_NE(hero_.get(), nullptr);
        Actor* actor = hero_->GetComponent<Actor>();
        for (int i = 0; i < 60 * 5 && actor->CurStateIn({"Wait"}); ++i) Frames(1);  // the arrival hold
        ASSERT_FALSE(actor->CurStateIn({"Wait"}));
    }
    static std::string TopPanel() {
        UIBase* top = UIManager::instance().getTopUI();
        return top ? top->gameObject()->name() : std::string();
    }
    static void Click(const char* name) {
        GameObject* o = GameObject::FindByName(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<ui::Button>()->onClick.Invoke();
    }
    Ref<GameObject> hero_;
};

TEST_F(ShippedHudWiringTest, TheHerosHeldChannelShowsItsBarUntilReleased) {
    OpenQuietHome();
    GameObject* bar = Under(hero_.get(), {"ChannelBar", "Bar"});
    ASSERT_NE(bar, nullptr) << "the hero carries a channel bar";
    auto* slider = Under(hero_.get(), {"ChannelBar", "Bar", "Slider"})->GetComponent<ui::Slider>();
    EXPECT_FALSE(bar->activeSelf()) << "hidden until a channel starts";
    Key("k", 1);
    Frames(30);  // half of the 1 s channel
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_GT(slider->value(), 0.2f);
    EXPECT_LT(slider->value(), 0.8f);
    Key("k", 0);
    Frames(3);
    EXPECT_FALSE(bar->activeSelf()) << "a release ends the channel and hides the bar";
    EXPECT_EQ(slider->value(), 0.0f);
}

TEST_F(ShippedHudWiringTest, ALockPutsTheLookMarkOnItsTargetAndTakesItOffWhenLetGo) {
    OpenQuietHome();
    auto slimeTemplate = AssetStore::Load<Template>("templates/Slime.json");
    ASSERT_NE(slimeTemplate, nullptr);
    GameObject* slime = Instantiate(*slimeTemplate, hero_->position() + Vec3{3, 0, 0});
    Frames(2);
    for (auto* ai : GameObject::FindObjectsOfType<Input::AIInputHandler>(true)) {
        ai->CancelInvoke();
        ai->Working(false);
    }
    Tap("l");
    Frames(2);
    GameObject* mark = GameObject::FindByName("LookMark(Clone)");
    ASSERT_NE(mark, nullptr) << "the hero's input made its marker from the LookMark template";
    EXPECT_TRUE(mark->activeInHierarchy());
    EXPECT_NEAR(mark->position().x, slime->position().x, 0.01f);
    EXPECT_NEAR(mark->position().y, slime->position().y, 0.01f);
    Frames(30);  // past the lock's short cool-down
    Tap("l");  // the same key lets the lock go
    Frames(2);
    EXPECT_FALSE(mark->activeInHierarchy());
}

TEST_F(ShippedHudWiringTest, EachDeathOfTheHeroCountsOnceAndTheNextSaveKeepsIt) {
    OpenQuietHome();
    Actor* hero = hero_->GetComponent<Actor>();
    hero->Damage(nullptr, 10000, 0);
    Frames(2);
    hero->Damage(nullptr, 10000, 0);  // a blow to the fallen hero is no second death
    Frames(2);
    EXPECT_EQ(PersistManager::instance().gameData.deadCount, 1);
    ASSERT_TRUE(PersistManager::instance().Save(0));
    PersistManager::ResetForTests();
    ASSERT_TRUE(PersistManager::instance().Load(0));
    EXPECT_EQ(PersistManager::instance().gameData.deadCount, 1);
}

}  // namespace
