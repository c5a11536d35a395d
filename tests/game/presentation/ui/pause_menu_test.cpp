/*
 * Drives the shipped pause menu in the Home scene, from the key press that opens it to what
 * saving, settings, language and arrow keys leave behind. Each test gets its menu from
 * OpenPauseMenu and then reaches the controls by path through Part and Label. The managers are
 * process-wide singletons, so their state would leak between tests: ResetManagers drops it, while
 * Restart drops just settings and language so that they must come back from disk. An open pause
 * menu holds the time scale at 0, which has to return to 1 before other scenes run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/render/backend.h"
#include "engine/render/draw.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/framework/Localization/language_manager.h"
#include "game/framework/Localization/localization_text.h"
#include "game/framework/msg_core.h"
#include "game/gamedata/game_setting_manager.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/audio/audio_mixer_controller.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/presentation/ui/ui_notice.h"
#include "support/world_fixture.h"

using namespace engine;
using engine::input::InputSystem;
using GameData::Persistent::PersistManager;

namespace {

// The shipped pause menu in Home (its intro seen), on a persistent folder of the test's own.
class PauseMenuTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        InputSystem::Reset();
        ResetManagers();
        render::Shutdown();
        // Shutdown comes first because the renderer is process-wide too: a backend left by an
        // earlier test must be gone before this one is set up.
        ASSERT_TRUE(render::Init({true, 960, 540, "pause"}));
    }
    void TearDown() override {
        WorldTest::TearDown();
        // A test may end with the menu still open, and the time scale is global, so without this
        // line the next test would start with its game time stopped.
        Time::setTimeScale(1);
        ResetManagers();
        render::ClearMaterialCache();
        render::Shutdown();
    }
    static void ResetManagers() {
        MsgFramework::MsgCore<float>::ClearForTests();
        MsgFramework::MsgCore<bool>::ClearForTests();
        UIManager::ResetForTests();
        GameData::Cache::PlayCacheManage::ResetForTests();
        PersistManager::ResetForTests();
        GameSettingManager::ResetForTests();
        LanguageManager::ResetForTests();
    }
    // A restart: every process-wide record is read again from the files.
    static void Restart() {
        // PersistManager is left alone on purpose: the game record is not part of what the
        // settings test checks. After this call settings must be read through instance() again,
        // not through a reference taken before it.
        GameSettingManager::ResetForTests();
        LanguageManager::ResetForTests();
    }
    UIBase* OpenPauseMenu() {
        // With the intro marked as seen no cut-scene starts; during one, Escape would bring up the
        // skip question in place of the pause menu.
        PersistManager::instance().SetValueByKey("HomeIntro", "-1");
        EXPECT_NE(SceneManager::LoadSceneNow("Home"), nullptr);
        Frames(90);
        Key("escape");
        // Together with the two frames inside Key, the menu is about twelve frames old when it is
        // returned. The slide-in test depends on this age, so a change here shifts what it sees.
        Frames(10);
        UIBase* top = UIManager::instance().getTopUI();
        // EXPECT and not ASSERT, because gtest's fatal assertions need a function returning void.
        // The result can therefore be null or another panel, and callers check for null
        // themselves.
        EXPECT_TRUE(top && top->gameObject()->name() == "APanel");
        return top;
    }
    void Key(const char* key) {
        InputSystem::QueueControl(InputSystem::keyboard(), key, 1);
        // Press and release each get a frame of their own; queued into the same frame, the key
        // could be up again before anything saw it down.
        Frames(1);
        InputSystem::QueueControl(InputSystem::keyboard(), key, 0);
        Frames(1);
    }
    // A wrong path is recorded as a failure with its name and yields null, so the test output
    // tells which control is absent from the panel.
    template <class T> static T* Part(UIBase* panel, const char* path) {
        GameObject* o = panel->gameObject()->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<T>() : nullptr;
    }
    static std::string Label(UIBase* panel, const char* path) {
        auto* t = Part<ui::Text>(panel, path);
        return t ? t->text : "";
    }
};

// Save writes the automatic slot and only then says "saved"; a write that fails says so.
TEST_F(PauseMenuTest, SaveWritesTheAutomaticSlotAndTellsOnlyTheTruth) {
    struct Case {
        const char* name;
        bool blocked;
        const char* notice;
    };
    // The same steps run twice, once with a writable slot and once with a blocked one, so notice,
    // log and file are compared under otherwise equal conditions.
    for (const Case& c : {Case{"written", false, "Notice/Saved"}, Case{"blocked", true, "Notice/SaveFailed"}}) {
        SCOPED_TRACE(c.name);
        ResetManagers();
        UIBase* menu = OpenPauseMenu();
        ASSERT_NE(menu, nullptr);
        PersistManager& saves = PersistManager::instance();
        saves.gameData.playerData.money = 321;
        // GetFilePath(0) names a file inside the slot's folder, so its parent is the folder
        // itself.
        const std::filesystem::path slot = std::filesystem::path(saves.GetFilePath(0)).parent_path();
        if (c.blocked) {
            std::filesystem::remove_all(slot);
            // A plain file now bears the folder's name, so nothing can be created beneath it and
            // the save has to fail. The temporary stream closes at the end of this statement,
            // before the button is pressed.
            std::ofstream(slot) << "in the way";
        }
        // Capturing starts just before the press, so messages from loading the scene don't count.
        LogCapture log;
        Part<ui::Button>(menu, "Window/Actions/Save")->Press();
        Frames(5);
        UIBase* notice = UIManager::instance().getTopUI();
        ASSERT_TRUE(notice && notice->gameObject()->name() == "NoticePanel");
        const std::string expected(LanguageManager::instance().getTextByFullPath(c.notice));
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(notice->GetComponent<UINotice>()->text->text, expected);
        // Checks both directions: the error must appear when the slot is blocked and must be
        // absent when the save went through.
        EXPECT_EQ(log.contains(LogLevel::Error, "could not be saved"), c.blocked);
        if (!c.blocked) {
            // Dropping the manager forgets the 321 held in memory, so the value checked below has
            // to come from the file that Save wrote.
            PersistManager::ResetForTests();
            ASSERT_TRUE(PersistManager::instance().Load(0));
            EXPECT_EQ(PersistManager::instance().gameData.playerData.money, 321) << "the slot holds the game as it was";
        }
        // The menu is still open and time stands at 0; the second pass needs Home to start with
        // time running.
        Time::setTimeScale(1);
    }
}

// As the menu opens, its way-on buttons come in from the left one after another, the lowest
// first, while the game stands still; then each stands at its place, opaque.
TEST_F(PauseMenuTest, ItsButtonsSlideInOneAfterAnotherLowestFirst) {
    UIBase* menu = OpenPauseMenu();  // a few frames after the key: the lowest are in already
    ASSERT_NE(menu, nullptr);
    GameObject* first = menu->gameObject()->Find("Window/Actions/BackToTitle");
    GameObject* last = menu->gameObject()->Find("Window/Actions/Continue");
    ASSERT_TRUE(first && last);
    // The two buttons are caught at different stages: the lowest has already arrived, while the
    // top one has yet to start, 80 units left of its place and fully transparent.
    const Vec3 firstEarly = first->localPosition(), lastEarly = last->localPosition();
    EXPECT_FLOAT_EQ(last->GetComponent<ui::Image>()->color.a, 0);
    // The time scale is 0 throughout, so the slide can finish in these frames only if it doesn't
    // depend on scaled game time.
    Frames(60);
    EXPECT_EQ(Time::timeScale(), 0) << "the game still stands";
    // Compared exactly: a button that had arrived must not move again while the others come in.
    EXPECT_EQ(first->localPosition(), firstEarly);
    EXPECT_FLOAT_EQ(last->localPosition().x, lastEarly.x + 80);
    EXPECT_FLOAT_EQ(last->GetComponent<ui::Image>()->color.a, 1);
    EXPECT_FLOAT_EQ(first->GetComponent<ui::Image>()->color.a, 1);
}

// The pause menu's volumes, auto re-target and language are the title's settings: it shows
// what is stored, changes them at once, stores them when it closes, and a restart keeps them;
// every label is in the chosen language, and all eleven languages are offered.
TEST_F(PauseMenuTest, ItsSettingsAreTheTitlesAppliedAtOnceAndKeptAcrossARestart) {
    // These values go in before the menu opens, because its controls take their positions from the
    // settings on opening. The reference is used only up to that point; later checks ask the
    // manager anew.
    GameSettings& stored = GameSettingManager::instance().settings;
    stored.BGM = -10;
    stored.Ambient = -20;
    stored.Effect = 3;
    stored.EnemyDeadAutoLock = false;
    LanguageManager::instance().settings.currentLanguage = LanguageType::en;
    LanguageManager::instance().saveSettings();
    // Assigning the language doesn't by itself change the loaded texts; initText follows so that
    // the labels start out in English.
    LanguageManager::instance().initText();

    UIBase* menu = OpenPauseMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(Part<ui::Slider>(menu, "Window/BGM")->value(), -10);
    EXPECT_FLOAT_EQ(Part<ui::Slider>(menu, "Window/Ambient")->value(), -20);
    EXPECT_FLOAT_EQ(Part<ui::Slider>(menu, "Window/Effect")->value(), 3);
    EXPECT_FALSE(Part<ui::Toggle>(menu, "Window/AutoLock")->isOn) << "the toggle reads the setting";
    auto* language = Part<ui::Dropdown>(menu, "Window/Language");
    EXPECT_EQ(language->options.size(), 11u);
    // The dropdown's index stands for the language: 1 is English here, and choosing 8 below must
    // store German.
    EXPECT_EQ(language->value(), 1);
    EXPECT_EQ(Label(menu, "Window/Title"), "Paused");
    EXPECT_EQ(Label(menu, "Window/Actions/Continue/Text"), "Resume");

    // Setting the control's value, without touching the settings, shows that the controls are
    // wired through to mixer, settings and labels.
    Part<ui::Slider>(menu, "Window/BGM")->setValue(-30);
    Part<ui::Toggle>(menu, "Window/AutoLock")->setIsOn(true);
    language->setValue(8);  // de
    float level = 0;
    ASSERT_TRUE(menu->GetComponent<AudioMixerController>()->mixer->GetFloat("BGM", level));
    EXPECT_FLOAT_EQ(level, -30) << "the music is set at once";
    EXPECT_FLOAT_EQ(GameSettingManager::instance().settings.BGM, -30);
    EXPECT_TRUE(GameSettingManager::instance().settings.EnemyDeadAutoLock);
    EXPECT_EQ(Label(menu, "Window/Title"), "Pausiert") << "the labels follow the language at once";
    // Closing is what stores the settings, so it must come before Restart. The panel pointer isn't
    // used after this.
    Key("escape");
    ASSERT_EQ(UIManager::instance().getTopUI(), nullptr);

    Restart();
    EXPECT_FLOAT_EQ(GameSettingManager::instance().settings.BGM, -30);
    // Effect was set in memory and never moved on the menu, yet it must survive: the whole record
    // is stored, not just the changed controls.
    EXPECT_FLOAT_EQ(GameSettingManager::instance().settings.Effect, 3);
    EXPECT_TRUE(GameSettingManager::instance().settings.EnemyDeadAutoLock);
    EXPECT_EQ(LanguageManager::instance().settings.currentLanguage, LanguageType::de);
    // The title's settings panel shows the same.
    ASSERT_NE(SceneManager::LoadSceneNow("Start"), nullptr);
    Frames(5);
    UIManager::instance().Open(UIType::SettingMenu);
    Frames(5);
    UIBase* settings = UIManager::instance().getTopUI();
    ASSERT_TRUE(settings && settings->gameObject()->name() == "SettingMenu");
    EXPECT_FLOAT_EQ(Part<ui::Slider>(settings, "Window/BGM")->value(), -30);
    EXPECT_TRUE(Part<ui::Toggle>(settings, "Window/AutoLock")->isOn);
    EXPECT_EQ(Part<ui::Dropdown>(settings, "Window/Language")->value(), 8);
}

// Every text on the shipped pause menu comes from the text tables, and each of its paths (and
// both save notices) has a text in every one of the eleven languages.
TEST_F(PauseMenuTest, EveryLabelIsATableTextInAllElevenLanguages) {
    UIBase* menu = OpenPauseMenu();
    ASSERT_NE(menu, nullptr);
    // The notices aren't children of the menu, so the walk below wouldn't find their paths; they
    // are listed by hand.
    std::vector<std::string> paths = {"Notice/Saved", "Notice/SaveFailed"};
    // The argument true takes in inactive children as well, so labels hidden at the moment are
    // checked too.
    for (ui::Text* text : menu->gameObject()->GetComponentsInChildren<ui::Text>(true)) {
        if (text->gameObject()->IsChildOf(menu->gameObject()->Find("Window/Language"))) continue;  // language names
        auto* loc = text->GetComponent<LocalizationText>();
        EXPECT_NE(loc, nullptr) << text->gameObject()->path() << " shows \"" << text->text << "\" from no table";
        if (loc) paths.push_back(loc->path);
    }
    // Counts through the enum by number, which covers every language only while the values run
    // without gaps from 0 and pl stays the last. A language added after pl needs this bound moved.
    for (int l = 0; l <= static_cast<int>(LanguageType::pl); ++l) {
        LanguageManager::instance().settings.currentLanguage = static_cast<LanguageType>(l);
        LanguageManager::instance().saveSettings();
        LanguageManager::instance().initText();
        for (const std::string& path : paths)
            EXPECT_FALSE(LanguageManager::instance().getTextByFullPath(path).empty()) << "language " << l << ": " << path;
    }
}

}  // namespace

// The title's settings panel and the pause menu's settings column are walked with the arrows row by
// row, each control a stop of its own; a toggle that is on still shows its box tinted when selected.
TEST_F(PauseMenuTest, ArrowsVisitEverySettingsRowAndTheToggleShowsItsSelection) {
    struct Panel {
        const char* name;
        // Object names in the order Down should reach them; the first is selected directly, so
        // seven names mean six presses.
        std::vector<std::string> downFromTop;
    };
    const Panel panels[] = {
        {"SettingMenu", {"BGM", "Ambient", "Effect", "AutoLock", "Language", "SkillButtonOffset", "Back"}},
        {"APanel", {"Language", "BGM", "Ambient", "Effect", "AutoLock"}}};
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.name);
        UIBase* panel = nullptr;
        if (std::string(p.name) == "APanel") {
            panel = OpenPauseMenu();
        } else {
            ASSERT_NE(SceneManager::LoadSceneNow("Start"), nullptr);
            Frames(5);
            UIManager::instance().Open(UIType::SettingMenu);
            Frames(5);
            panel = UIManager::instance().getTopUI();
        }
        ASSERT_TRUE(panel && panel->gameObject()->name() == p.name);
        // Starting from a known row makes the walk independent of the control the panel selects by
        // default.
        Part<ui::Selectable>(panel, ("Window/" + p.downFromTop.front()).c_str())->Select();
        std::vector<std::string> visited{p.downFromTop.front()};
        for (std::size_t i = 1; i < p.downFromTop.size(); ++i) {
            Key("downArrow");
            GameObject* selected = ui::EventSystem::current()->currentSelectedGameObject();
            // A lost selection is noted as "none", so the comparison below shows at which row the
            // walk broke off.
            visited.push_back(selected ? selected->name() : "none");
        }
        EXPECT_EQ(visited, p.downFromTop);

        auto* toggle = Part<ui::Toggle>(panel, "Window/AutoLock");
        // The toggle must be on, since only then does the tick lie over the box and could hide its
        // tint.
        ASSERT_TRUE(toggle && toggle->isOn && toggle->graphic);
        engine::Rect box = toggle->GetComponent<ui::RectTransform>()->rect();
        engine::Rect tick = toggle->graphic->GetComponent<ui::RectTransform>()->rect();
        // With a box 40 wide, for example, the tick must be narrower than 32, which leaves more
        // than 4 on each side when it is centred.
        EXPECT_LT(tick.width, box.width - 8) << "the tick leaves a rim of the box to show the tint";
        EXPECT_LT(tick.height, box.height - 8);
        // Closes the panel before the next pass loads another scene, so that the next top panel is
        // the one just opened.
        Key("escape");
    }
}
