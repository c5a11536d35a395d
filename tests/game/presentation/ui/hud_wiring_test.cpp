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
#include "engine/ui/text.h"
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
        // A missing step leaves the pointer null, and this check carries that null through the
        // remaining names, so a broken path returns null instead of crashing. Where siblings share
        // a name, the first one is taken.
        if (o)
            for (const auto& child : o->children())
                if (!next && child->name() == name) next = child.get();
        o = next;
    }
    return o;
}
// The root is looked up with FindByName, so it must be active itself; the switched-off objects may
// start one level below it. An unfound root gives null.
GameObject* Under(const char* rootName, std::initializer_list<const char*> path) {
    return Under(GameObject::FindByName(rootName), path);
}

// Tests here share one world, one set of managers and one input script. The managers are
// process-wide, so they are reset on both sides of a test to keep saves, settings and open panels
// from leaking into the next.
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
        // The surface is 960 by 540, the same size the drag script below declares as its screen. A
        // failed assertion here skips the test body, while TearDown still runs.
        ASSERT_TRUE(render::Init({true, 960, 540, "hud"}));
    }
    void TearDown() override {
        // The script stops first so that no input arrives while the managers are being cleared.
        input::InputScript::Stop();
        MsgCore<bool>::ClearForTests();
        MsgCore<float>::ClearForTests();
        UIManager::ResetForTests();
        PersistManager::ResetForTests();
        GameSettingManager::ResetForTests();
        GameData::Cache::PlayCacheManage::ResetForTests();
        // The time scale is global, so a test that ended with a panel holding it at another value
        // would otherwise slow or freeze the next one.
        Time::setTimeScale(1);
        WorldTest::TearDown();
        render::Shutdown();
    }
    // Plays a one-event script that sets the key at frame 0. A value of 1 presses and 0 releases;
    // the caller must run frames afterwards for the game to see it, and must send the 0 itself to
    // end a hold.
    static void Key(const std::string& key, int value) {
        ASSERT_TRUE(input::InputScript::Play(
            Json{{"events", {{{"frame", 0}, {"control", "<Keyboard>/" + key}, {"value", value}}}}}));
    }
    void Tap(const std::string& key) {
        Key(key, 1);
        // The frames between press and release let the game see the key down; without them the
        // release would follow before a frame had run.
        Frames(2);
        Key(key, 0);
        Frames(2);
    }
    // Home on a save that has seen the intro: the hero walks free, nothing attacks.
    void OpenQuietHome() {
        // This must be set before the scene loads, since a fresh save plays the intro on arrival,
        // as the cut-scene test below relies on.
        PersistManager::instance().SetValueByKey("HomeIntro", "-1");
        ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
        Frames(30);
        hero_.reset(GameObject::FindWithTag("Player"));
        ASSERT_NE(hero_.get(), nullptr);
        Actor* actor = hero_->GetComponent<Actor>();
        // Steps one frame at a time for at most 300 frames and stops as soon as the hero leaves
        // Wait, so a short hold costs little and an endless one fails at the next line.
        for (int i = 0; i < 60 * 5 && actor->CurStateIn({"Wait"}); ++i) Frames(1);  // the arrival hold
        ASSERT_FALSE(actor->CurStateIn({"Wait"}));
    }
    // An empty string means that no panel is open, which is how the tests check for a closed map.
    static std::string TopPanel() {
        UIBase* top = UIManager::instance().getTopUI();
        return top ? top->gameObject()->name() : std::string();
    }
    // Calls the button's handler directly, with no pointer event, so the button's place on screen
    // does not matter. The lookup sees active objects, so a hidden button fails the assertion.
    static void Click(const char* name) {
        GameObject* o = GameObject::FindByName(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<ui::Button>()->onClick.Invoke();
    }
    Ref<GameObject> hero_;
};

TEST_F(ShippedHudWiringTest, TheHerosHeldChannelShowsItsBarUntilReleased) {
    OpenQuietHome();
    // The bar starts switched off, so it is reached through the hero with Under; FindByName would
    // miss it.
    GameObject* bar = Under(hero_.get(), {"ChannelBar", "Bar"});
    ASSERT_NE(bar, nullptr) << "the hero carries a channel bar";
    auto* slider = Under(hero_.get(), {"ChannelBar", "Bar", "Slider"})->GetComponent<ui::Slider>();
    EXPECT_FALSE(bar->activeSelf()) << "hidden until a channel starts";
    Key("k", 1);
    Frames(30);  // half of the 1 s channel
    EXPECT_TRUE(bar->activeSelf());
    // Thirty frames should leave the fill near 0.5. The wide bounds allow for the few frames a
    // channel may take to begin, yet still reject an empty or a full bar.
    EXPECT_GT(slider->value(), 0.2f);
    EXPECT_LT(slider->value(), 0.8f);
    Key("k", 0);
    Frames(3);
    EXPECT_FALSE(bar->activeSelf()) << "a release ends the channel and hides the bar";
    // Hiding alone is not enough: the value must be back at zero so that the next channel does not
    // open on the old fill.
    EXPECT_EQ(slider->value(), 0.0f);
}

TEST_F(ShippedHudWiringTest, ALockPutsTheLookMarkOnItsTargetAndTakesItOffWhenLetGo) {
    OpenQuietHome();
    auto slimeTemplate = AssetStore::Load<Template>("templates/Slime.json");
    ASSERT_NE(slimeTemplate, nullptr);
    GameObject* slime = Instantiate(*slimeTemplate, hero_->position() + Vec3{3, 0, 0});
    Frames(2);
    // The two frames above let the new slime start up before its AI is silenced. Left running, it
    // could move or attack while the marker's place is being compared with its own.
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
    // The marker is switched off and not destroyed, so the pointer taken earlier can still be read
    // here.
    EXPECT_FALSE(mark->activeInHierarchy());
}

TEST_F(ShippedHudWiringTest, TheMapOpensByKeyOrButtonInALevelPansByDragAndRecentresWhenReopened) {
    ASSERT_NE(SceneManager::LoadSceneNow("Level1"), nullptr);
    Frames(60 * 10);  // the build chain and the cover
    hero_.reset(GameObject::FindWithTag("Player"));
    ASSERT_NE(hero_.get(), nullptr);
    GameObject* button = GameObject::FindByName("Canvas/HUD/MapButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->activeInHierarchy()) << "the map button shows in a level";
    GameObject* cameraObject = GameObject::FindWithTag("MapCamera");
    ASSERT_NE(cameraObject, nullptr);
    auto* camera = cameraObject->GetComponent<Camera>();
    auto* follow = cameraObject->GetComponent<Basic::Behavior::FollowPlayer>();
    EXPECT_FALSE(camera->enabled());

    Tap("m");
    ASSERT_EQ(TopPanel(), "MapMenu") << "M opens the map";
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(follow->isFollow);
    // This is a copy, so it keeps the opening position while the camera moves.
    const Vec3 before = cameraObject->position();
    EXPECT_NEAR(before.x, hero_->position().x, 0.01f) << "the map opens on the hero";
    // A drag to the left and down pans the view right and up, by the handler's 0.02 per pixel.
    ASSERT_TRUE(input::InputScript::Play(Json::parse(R"({"screen": [960, 540], "events": [
        {"frame": 0, "pointer": "down", "position": [600, 300]},
        {"frame": 1, "pointer": "move", "position": [550, 320]},
        {"frame": 2, "pointer": "move", "position": [500, 340]},
        {"frame": 3, "pointer": "up", "position": [500, 340]}]})")));
    Frames(5);
    EXPECT_FALSE(follow->isFollow) << "a drag stops the view following the hero";
    const Vec3 panned = cameraObject->position();
    // The pointer travels 100 pixels left and 40 down, which at 0.02 per pixel is 2.0 right and
    // 0.8 up. The limits are half of that, the amount one of the two moves gives, so both have to
    // count.
    EXPECT_GT(panned.x, before.x + 1.0f);
    EXPECT_GT(panned.y, before.y + 0.4f);

    Tap("m");
    EXPECT_EQ(TopPanel(), "") << "M closes the map again";
    EXPECT_FALSE(camera->enabled());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Click("Canvas/HUD/MapButton");
    Frames(2);
    EXPECT_EQ(TopPanel(), "MapMenu") << "the HUD's button opens it too";
    // The earlier drag had switched following off, so this shows that opening the map turns it on
    // again and drops the old pan.
    EXPECT_TRUE(follow->isFollow) << "reopened, the map follows the hero again";
    EXPECT_NEAR(cameraObject->position().x, hero_->position().x, 0.01f);
}

TEST_F(ShippedHudWiringTest, OutsideTheLevelsTheMapHasNoButtonAndNoKey) {
    OpenQuietHome();
    // The button exists in this scene but is hidden, so Under is used to tell a hidden button from
    // a missing one.
    GameObject* button = Under("Canvas", {"HUD", "MapButton"});
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeInHierarchy());
    Tap("m");
    EXPECT_EQ(TopPanel(), "");
}

TEST_F(ShippedHudWiringTest, HomesCutSceneBarsHideTheHudAndTheBoardsWhileTheIntroShows) {
    // Capturing starts before the load so that errors raised while the scene is built are checked
    // too.
    LogCapture log;
    ASSERT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
    Frames(120);
    ASSERT_NE(StoryManager::instance.get(), nullptr);
    ASSERT_TRUE(StoryManager::instance->isShowing) << "a fresh save sees the intro";
    const char* hidden[] = {"HUD", "VideoForGold", "AdForGold"};
    for (const char* name : hidden) {
        GameObject* o = Under("Canvas", {name});
        ASSERT_NE(o, nullptr) << name;
        EXPECT_FALSE(o->activeSelf()) << name << " is hidden while the bars show";
    }
    StoryManager::instance->SkipShow();
    Frames(60);
    for (const char* name : hidden) EXPECT_TRUE(Under("Canvas", {name})->activeSelf()) << name << " is back";
    for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(ShippedHudWiringTest, EachDeathOfTheHeroCountsOnceAndIsSavedAtOnce) {
    OpenQuietHome();
    Actor* hero = hero_->GetComponent<Actor>();
    hero->Damage(nullptr, 10000, 0);
    Frames(2);
    hero->Damage(nullptr, 10000, 0);  // a blow to the fallen hero is no second death
    Frames(2);
    EXPECT_EQ(PersistManager::instance().gameData.deadCount, 1);
    // Clears the screen first, so that the page opened next is not stacked on the panel the death
    // brought up.
    UIManager::instance().closeAll();  // the death panel
    UIManager::instance().Open(UIType::AchievementPanel);
    Frames(2);
    GameObject* shown = GameObject::FindByName("Canvas/AchievementPanel/Window/DeathCount");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetComponent<ui::Text>()->getText(), "1") << "the endings page counts the death";
    // Written with the death: a player who quits at the death panel keeps the count.
    PersistManager::ResetForTests();
    // The reset dropped the count held in memory and the test itself asks for no save, so a 1 read
    // back here must have been written by the death.
    ASSERT_TRUE(PersistManager::instance().Load(0));
    EXPECT_EQ(PersistManager::instance().gameData.deadCount, 1);
}

TEST_F(ShippedHudWiringTest, TheSkillButtonPositionSetInTheTitleIsSavedAndAppliedWhenAHudLoads) {
    ASSERT_NE(SceneManager::LoadSceneNow("Start"), nullptr);
    Frames(5);
    UIManager::instance().Open(UIType::SettingSkillButtonPanel);
    Frames(2);
    ASSERT_EQ(TopPanel(), "SettingSkillButtonPanel");
    {
        // The capture covers just these clicks. The title has no HUD buttons to move, and that
        // absence must not log even a warning.
        LogCapture log;
        Click("Right");
        Click("Right");
        Click("Up");
        for (auto& line : log.lines()) EXPECT_LT(line.level, LogLevel::Warning) << line.text;
    }
    // One click moves the offset by 10, so two to the right and one up give 20 and 10.
    EXPECT_EQ(GameSettingManager::instance().settings.SkillButtonOffset, (Vec3{20, 10, 0}));
    Frames(1);
    GameObject* shown = GameObject::FindByName("Canvas/SettingSkillButtonPanel/Window/Offset");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetComponent<ui::Text>()->getText(), "20, 10") << "the panel shows the move where nothing moves";
    for (int i = 0; i < 25; ++i) Click("Right");  // the bound holds here too: 200 at most
    EXPECT_EQ(GameSettingManager::instance().settings.SkillButtonOffset, (Vec3{200, 10, 0}));
    for (int i = 0; i < 18; ++i) Click("Left");
    // From 200, eighteen steps of 10 lead back to 20. Had the excess been remembered as 270, the
    // result would be 90, so this also shows that the bound cuts the stored value.
    EXPECT_EQ(GameSettingManager::instance().settings.SkillButtonOffset, (Vec3{20, 10, 0}));
    UIManager::instance().Close(UIType::Empty);
    Frames(30);
    GameSettingManager::ResetForTests();
    // Loading after a reset makes the value come from the file and not from memory, and it leaves
    // the manager filled for the HUD check below.
    GameSettingManager::instance().loadSettings();
    EXPECT_EQ(GameSettingManager::instance().settings.SkillButtonOffset, (Vec3{20, 10, 0})) << "kept in the file";

    OpenQuietHome();
    auto* group = GameObject::FindByName("Canvas/HUD/SkillButtons")->GetComponent<ui::RectTransform>();
    EXPECT_EQ(group->anchoredPosition(), (Vec2{20, 10})) << "the HUD starts at the saved offset";
}

TEST_F(ShippedHudWiringTest, ThePauseMenusButtonPositionEntryMovesTheHudsButtonsLive) {
    OpenQuietHome();
    auto* group = GameObject::FindByName("Canvas/HUD/SkillButtons")->GetComponent<ui::RectTransform>();
    // The starting place is read from the scene, so the checks below hold wherever the layout puts
    // the group.
    const Vec2 start = group->anchoredPosition();
    UIManager::instance().Open(UIType::APanel);
    Frames(2);
    Click("SkillButtonPosition");
    Frames(2);
    ASSERT_EQ(TopPanel(), "SettingSkillButtonPanel");
    Click("Left");
    Click("Down");
    // No frame runs between the clicks and this check, so the group has to move within the click
    // itself.
    EXPECT_EQ(group->anchoredPosition(), (start + Vec2{-10, -10}));
    Click("Reset");
    // Returning to the start while the setting goes to zero means that the start is the place for
    // a zero offset.
    EXPECT_EQ(group->anchoredPosition(), start);
    EXPECT_EQ(GameSettingManager::instance().settings.SkillButtonOffset, (Vec3{0, 0, 0}));
}

}  // namespace
