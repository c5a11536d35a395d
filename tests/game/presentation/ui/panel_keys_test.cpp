#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/input/pointer.h"
#include "engine/render/backend.h"
#include "engine/render/draw.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/msg_core.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/story/branch_trigger.h"
#include "game/story/story_manager.h"
#include "support/world_fixture.h"

using namespace engine;
using engine::input::InputSystem;
using GameData::Persistent::PersistManager;

namespace {

// The shipped scenes on a save of the test's own, driven by keys, pad and mouse as a player would.
class ShippedPanelKeys : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        InputSystem::Reset();
        GameData::Cache::PlayCacheManage::ResetForTests();
        PersistManager::ResetForTests();
        MsgFramework::MsgCore<float>::ClearForTests();
        MsgFramework::MsgCore<bool>::ClearForTests();
        UIManager::ResetForTests();
        LanguageManager::ResetForTests();
        render::Shutdown();
        ASSERT_TRUE(render::Init({true, 960, 540, "keys"}));
    }
    void TearDown() override {
        input::InputScript::Stop();
        MsgFramework::MsgCore<bool>::ClearForTests();
        WorldTest::TearDown();
        Time::setTimeScale(1);
        UIManager::ResetForTests();
        GameData::Cache::PlayCacheManage::ResetForTests();
        PersistManager::ResetForTests();
        LanguageManager::ResetForTests();
        render::ClearMaterialCache();
        render::Shutdown();
    }
    void Load(const char* scene, int frames = 30) {
        ASSERT_NE(SceneManager::LoadSceneNow(scene), nullptr);
        Frames(frames);
    }
    // Home after its intro was seen, so that no cut-scene shows.
    void LoadHomeInPlay() {
        PersistManager::instance().SetValueByKey("HomeIntro", "-1");
        Load("Home", 90);
    }
    void Key(const char* key) {
        InputSystem::QueueControl(InputSystem::keyboard(), key, 1);
        Frames(1);
        InputSystem::QueueControl(InputSystem::keyboard(), key, 0);
        Frames(1);
    }
    void PadButton(const char* control) {
        if (!pad_) pad_ = InputSystem::AddGamepad("TestPad");
        InputSystem::QueueControl(*pad_, control, 1);
        Frames(1);
        InputSystem::QueueControl(*pad_, control, 0);
        Frames(1);
    }
    void ClickOn(GameObject* o) {
        ASSERT_NE(o, nullptr);
        ui::ResolvedRect r = ui::RectTransform::Resolve(o);
        Rect w = r.canvas ? r.canvas->CanvasToScreen(r.world()) : r.world();
        Vec2 at{w.x + w.width / 2, w.y + w.height / 2};
        input::Pointers::Queue({input::kMousePointerId, input::PointerPhase::Down, at, 0});
        input::Pointers::Queue({input::kMousePointerId, input::PointerPhase::Up, at, 0});
        Frames(2);
    }
    static std::string Top() {
        UIBase* top = UIManager::instance().getTopUI();
        return top ? top->gameObject()->name() : "none";
    }
    static GameObject* SelectedObject() { return ui::EventSystem::current()->currentSelectedGameObject(); }
    static std::string Selected() { return SelectedObject() ? SelectedObject()->name() : "none"; }
    // Whether the selection lies on the panel now on top, of that type.
    static bool SelectedUnder(const char* panel) {
        UIBase* top = UIManager::instance().getTopUI();
        GameObject* root = top && top->gameObject()->name() == panel ? top->gameObject() : nullptr;
        return root && SelectedObject() && SelectedObject()->IsChildOf(root);
    }
    static std::string ActiveScene() {
        Scene* s = SceneManager::GetActiveScene();
        return s ? s->name() : "none";
    }
    input::Device* pad_ = nullptr;
};

// From the title's settings, every key stays on the panel: Up never reaches the title's Continue
// behind it. Closed by a click, the title has its selection back and answers the arrows; a click
// on nothing drops the selection, and the next arrow picks the menu's default (Continue) again.
TEST_F(ShippedPanelKeys, TheTitlesSettingsKeepTheKeysAndTheTitleAnswersAfterAMouseClose) {
    PersistManager::instance().Save();  // slot 0 holds a save: the title shows Continue
    Load("Start");
    ASSERT_EQ(Selected(), "Continue") << "a save to continue: Continue is the title's default";
    Key("downArrow");
    ASSERT_EQ(Selected(), "Settings");
    Key("enter");
    Frames(10);
    ASSERT_EQ(Top(), "SettingMenu");
    EXPECT_TRUE(SelectedUnder("SettingMenu")) << Selected();
    for (int i = 0; i < 8; ++i) Key("upArrow");
    EXPECT_EQ(Selected(), "BGM") << "the panel's top control; the title's buttons are out of reach";
    Key("enter");
    Frames(30);
    EXPECT_EQ(ActiveScene(), "Start") << "nothing behind the panel ran";
    EXPECT_EQ(Top(), "SettingMenu");

    Key("escape");
    EXPECT_EQ(Top(), "none") << "Escape presses the panel's Back";
    EXPECT_EQ(Selected(), "Settings") << "the button that opened the panel has the selection back";
    Key("enter");
    Frames(10);
    ASSERT_EQ(Top(), "SettingMenu");
    ClickOn(UIManager::instance().getTopUI()->gameObject()->Find("Window/Back"));
    EXPECT_EQ(Top(), "none");
    EXPECT_EQ(Selected(), "Settings") << "after a mouse close too";
    Key("downArrow");
    EXPECT_EQ(Selected(), "Endings");
    ClickOn(GameObject::FindByName("Canvas/Title"));
    EXPECT_EQ(Selected(), "none");
    Key("downArrow");
    EXPECT_EQ(Selected(), "Continue") << "an arrow with nothing selected selects the menu's default again";
    Key("enter");
    Frames(30);
    EXPECT_EQ(ActiveScene(), "Home");
}

// The title's load page (shown in place of the menu) answers the arrows among its own rows and
// Escape leaves it; the next arrow selects in the title's menu again.
TEST_F(ShippedPanelKeys, TheLoadPageAnswersTheArrowsAndEscapeLeavesIt) {
    PersistManager::instance().Save(1);
    Load("Start");
    Key("downArrow");
    ASSERT_EQ(Selected(), "Load");
    Key("enter");
    Frames(10);
    GameObject* page = GameObject::FindByName("Canvas/LoadPage");
    ASSERT_TRUE(page && page->activeSelf());
    ASSERT_TRUE(SelectedObject() && SelectedObject()->IsChildOf(page)) << Selected();
    for (const char* key : {"downArrow", "downArrow", "downArrow", "upArrow", "upArrow", "upArrow"}) {
        Key(key);
        EXPECT_TRUE(SelectedObject() && SelectedObject()->IsChildOf(page)) << key << " led to " << Selected();
    }
    Key("escape");
    EXPECT_FALSE(page->activeSelf());
    Key("downArrow");
    EXPECT_EQ(Selected(), "NewGame");
    EXPECT_EQ(ActiveScene(), "Start");
}

// A panel uncovered with nothing selected on it (covered before its default selection came)
// gets its default control.
TEST_F(ShippedPanelKeys, AnUncoveredPanelWithNothingSelectedGetsItsDefault) {
    LoadHomeInPlay();
    UIManager::instance().Open(UIType::APanel);
    UIManager::instance().Open(UIType::SaveMenu);
    Frames(10);
    Key("escape");
    EXPECT_EQ(Top(), "APanel");
    EXPECT_EQ(Selected(), "Continue");
}

// In play, Escape or the pad's Start opens the pause menu and closes it again; while it is open
// the video board behind it cannot be reached and pays nothing, and the game's keys do nothing.
TEST_F(ShippedPanelKeys, ThePauseMenuOpensAndClosesByKeyAndKeepsTheKeysWhileOpen) {
    LoadHomeInPlay();
    const int money = PersistManager::instance().gameData.playerData.money;
    struct Way {
        const char* name;
        bool pad;
        const char* control;
    };
    for (const Way& way : {Way{"Escape", false, "escape"}, Way{"pad Start", true, "start"}}) {
        SCOPED_TRACE(way.name);
        way.pad ? PadButton(way.control) : Key(way.control);
        ASSERT_EQ(Top(), "APanel");
        EXPECT_EQ(Time::timeScale(), 0);
        Frames(10);
        EXPECT_EQ(Selected(), "Continue");
        for (const char* key : {"upArrow", "upArrow", "rightArrow", "upArrow", "leftArrow", "upArrow"}) Key(key);
        EXPECT_TRUE(SelectedUnder("APanel")) << Selected();
        InputSystem::QueueControl(InputSystem::keyboard(), "j", 1);
        Frames(2);
        EXPECT_FALSE(InputSystem::FindAction("Player/Attack")->inProgress()) << "J does not reach the hero";
        InputSystem::QueueControl(InputSystem::keyboard(), "j", 0);
        Frames(60);
        EXPECT_EQ(PersistManager::instance().gameData.playerData.money, money) << "the video board paid nothing";
        way.pad ? PadButton(way.control) : Key(way.control);
        EXPECT_EQ(Top(), "none");
        EXPECT_EQ(Time::timeScale(), 1);
        Frames(5);
        EXPECT_EQ(Top(), "none") << "the press that closed the menu did not open it again";
    }
}

// While a cut-scene shows, Escape asks whether to skip it (not the pause menu), and Escape again
// answers No: the scene goes on.
TEST_F(ShippedPanelKeys, EscapeInACutSceneAsksToSkipAndEscapeAgainAnswersNo) {
    Load("Home", 90);
    StoryManager* story = StoryManager::instance.get();
    ASSERT_TRUE(story && story->isShowing);
    Key("escape");
    EXPECT_EQ(Top(), "SkipStoryPanel");
    Frames(10);
    Key("escape");
    EXPECT_EQ(Top(), "none");
    EXPECT_TRUE(story->isShowing);
}

// The save slots open from the pause menu by keys: the first row is selected, Enter saves it and
// the page closes back onto the pause menu; Escape leaves the page unsaved.
TEST_F(ShippedPanelKeys, TheSaveSlotsAnswerArrowsEnterAndEscape) {
    LoadHomeInPlay();
    Key("escape");
    Frames(10);
    Key("downArrow");
    Key("downArrow");
    ASSERT_EQ(Selected(), "SaveGame");
    Key("enter");
    Frames(10);
    ASSERT_EQ(Top(), "SaveMenu");
    EXPECT_TRUE(SelectedUnder("SaveMenu")) << Selected();
    Key("escape");
    EXPECT_EQ(Top(), "APanel");
    EXPECT_EQ(Selected(), "SaveGame");
    EXPECT_FALSE(std::filesystem::exists(PersistManager::instance().GetFilePath(1)));
    Key("enter");
    Frames(10);
    Key("downArrow");
    Key("enter");
    Frames(5);
    EXPECT_EQ(Top(), "APanel");
    EXPECT_TRUE(std::filesystem::exists(PersistManager::instance().GetFilePath(2))) << "the second row is slot 2";
}

// The end screen's Back to Title takes the selection once it shows; Enter or Escape leads to the
// title.
TEST_F(ShippedPanelKeys, TheEndScreensBackToTitleAnswersEnterAndEscape) {
    for (const char* key : {"enter", "escape"}) {
        SCOPED_TRACE(key);
        Load("End");
        auto* choices = GameObject::FindByName("Canvas/Choices")->GetComponent<BranchTrigger>();
        ASSERT_FALSE(choices->buttons.empty());
        choices->buttons.front()->Press();
        Frames(10);
        ASSERT_EQ(Selected(), "BackToTitle");
        Key(key);
        Frames(30);
        EXPECT_EQ(ActiveScene(), "Start");
    }
}

// Every shipped panel has one button that Escape presses (its way back), except the level-up
// cards, which must be chosen.
TEST(ShippedPanelCancel, EveryPanelButTheLevelUpCardsHasOneCancelButton) {
    int panels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(MIMIC_ASSETS_DIR) / "templates")) {
        std::ifstream in(entry.path());
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object() || !doc.contains("labels") || doc["labels"] != nlohmann::json::array({"UIPanel"})) continue;
        ++panels;
        int marks = 0;
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
            for (const auto& c : n.value("components", nlohmann::json::array())) marks += c.value("type", "") == "UICancelButton";
            for (const auto& child : n.value("children", nlohmann::json::array())) walk(child);
        };
        walk(doc["root"]);
        const std::string name = entry.path().stem().string();
        EXPECT_EQ(marks, name == "LevelUpSelectUI" ? 0 : 1) << name;
    }
    EXPECT_GE(panels, 10);
}

}  // namespace
