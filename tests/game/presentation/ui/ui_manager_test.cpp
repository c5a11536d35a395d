/*
 * Tests the panel manager as a stack: opening a panel pauses the one it covers and stops game
 * time, closing takes the top off and resumes the one below, and time runs again once the stack is
 * empty. The fixture writes four panel templates before the manager loads them, and recording
 * panels append their life-cycle calls to a shared list whose order the tests compare. Later tests
 * cover missing templates, panels destroyed behind the manager's back, and openings and closings
 * that overlap. Templates a test adds itself must be written before its first use of the manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/scene/scene_builder.h"
#include "engine/tween/tween.h"
#include "game/presentation/ui/panel_controller.h"
#include "game/presentation/ui/ui_event_action.h"
#include "game/presentation/ui/ui_notice.h"
#include "game/presentation/ui/ui_notice_controller.h"
#include "game/presentation/ui/ui_pop_effect.h"
#include "panel_fixture.h"
#include "support/ui_builders.h"

using namespace engine;
using engine::ui::EventSystem;

namespace {
// Logs the life-cycle calls of the panels it is put on.
std::vector<std::string> g_calls;
class RecordingPanel : public UIBase {
public:
    // The call is noted before the base class runs, so whatever the base sets off is listed after
    // it. The other three overrides keep the same order.
    void OnEnter() override { Note("enter"); UIBase::OnEnter(); }
    void OnPause() override { Note("pause"); UIBase::OnPause(); }
    void OnResume() override { Note("resume"); UIBase::OnResume(); }
    void OnExit() override { Note("exit"); UIBase::OnExit(); }

private:
    // An entry looks like "DeadPanel:exit". The comparisons rely on the object being named exactly
    // after its panel type.
    void Note(const char* what) { g_calls.push_back(gameObject()->name() + ":" + what); }
};
// Naming the base lets this type take the fields that the templates below set but it does not
// declare itself, such as uIPauseType and isCache.
MIMIC_REGISTER(RecordingPanel) { type.base<UIBase>(); }
}  // namespace

class UIManagerTest : public testing_support::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // The list is global and would otherwise carry entries over from the test before.
        g_calls.clear();
        const std::string button = R"({"name": "Card", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}}, {"type": "Image"}, {"type": "Button"}]})";
        Panel("LevelUpSelectUI", R"("uIPauseType": "Gray")", "", button, "RecordingPanel");
        // The 3 in the text field refers to the id of the Text component in the child, which is
        // how the notice gets its label.
        Panel("NoticePanel", R"("isCache": true, "text": 3)", "",
              R"({"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text", "id": 3}]})", "UINotice");
        Panel("DeadPanel", R"("uIPauseType": "Hide")", "", "", "RecordingPanel");
        Panel("SettingMenu", R"("isCache": true)", "", "", "RecordingPanel");
    }
    GameObject* Find(const char* name) { return canvas_->Find(name); }
};

TEST_F(UIManagerTest, OpenStopsTimeAndShowsThePanelOnTopUnderTheCanvas) {
    GameObject* other = World::CreateGameObject("HUD", canvas_);
    M().Open(UIType::LevelUpSelectUI);
    EXPECT_EQ(Scale(), 0);
    GameObject* panel = Find("LevelUpSelectUI");
    ASSERT_NE(panel, nullptr) << "named exactly after its type, no copy suffix";
    // Later siblings are drawn over earlier ones, so the last index puts the panel in front of the
    // HUD made before it.
    EXPECT_EQ(panel->siblingIndex(), canvas_->childCount() - 1);
    EXPECT_LT(other->siblingIndex(), panel->siblingIndex());
    EXPECT_TRUE(M().getTopUI()->inited());
    EXPECT_NE(M().getTopUI()->cg.get(), nullptr) << "an interaction group was added";
    M().Close(UIType::LevelUpSelectUI);
    EXPECT_EQ(Scale(), 1);
    EXPECT_EQ(M().getTopUI(), nullptr);
}

TEST_F(UIManagerTest, ClosedPanelStaysForOneRealSecondAndAReopenMakesASecondCopy) {
    M().Open(UIType::LevelUpSelectUI);
    M().Open(UIType::SettingMenu);
    M().Close(UIType::SettingMenu);
    M().Close(UIType::LevelUpSelectUI);
    // Closing the last panel had set time running again. Opening this one stops it, so a
    // destruction timed on the game clock would not happen here.
    M().Open(UIType::DeadPanel);  // game time stopped again: the destruction counts real time
    Frames(30);
    ASSERT_NE(Find("LevelUpSelectUI"), nullptr);
    EXPECT_FALSE(Find("LevelUpSelectUI")->activeSelf());
    // The closed copy has half a second left and is not taken up again: a panel that is not cached
    // gets a new object, so two share the name for a while.
    M().Open(UIType::LevelUpSelectUI);
    int copies = 0;
    for (auto& c : canvas_->children()) copies += c->name() == "LevelUpSelectUI";
    EXPECT_EQ(copies, 2);
    // 30 + 31 = 61 frames is just over the one second, while the new copy is open and stays.
    Frames(31);
    copies = 0;
    for (auto& c : canvas_->children()) copies += c->name() == "LevelUpSelectUI";
    EXPECT_EQ(copies, 1) << "the first copy went after 1 s";
    EXPECT_NE(Find("SettingMenu"), nullptr) << "a cached panel is kept";
}

TEST_F(UIManagerTest, OpeningTheTopTypeAgainOnlyStopsTime) {
    M().Open(UIType::LevelUpSelectUI);
    // Set to 1 by hand, so that the second Open shows its effect on time although it adds no panel
    // and calls no second OnEnter.
    engine::Time::setTimeScale(1);
    M().Open(UIType::LevelUpSelectUI);
    EXPECT_EQ(Scale(), 0);
    EXPECT_EQ(M().openedUI.size(), 1u);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"LevelUpSelectUI:enter"}));
}

TEST_F(UIManagerTest, CoveredPanelsAreGreyedOrHiddenAndOnlyTheTopClosesByType) {
    M().Open(UIType::LevelUpSelectUI);
    GameObject* card = Find("LevelUpSelectUI")->Find("Card");
    // Selected before the panel is covered, so there is something to restore when it is uncovered.
    EventSystem::current()->SetSelectedGameObject(card);
    M().Open(UIType::NoticePanel);
    UIBase* levelUp = Find("LevelUpSelectUI")->GetComponent<UIBase>();
    EXPECT_FALSE(levelUp->cg->interactable);
    EXPECT_TRUE(levelUp->gameObject()->activeSelf()) << "greyed, still shown";

    M().Close(UIType::LevelUpSelectUI);
    EXPECT_EQ(TopName(), "NoticePanel") << "a covered panel cannot be closed by its type";
    // Empty stands for whatever is on top, while a named type closes only if it is the top one.
    M().Close(UIType::Empty);
    EXPECT_EQ(TopName(), "LevelUpSelectUI");
    EXPECT_TRUE(levelUp->cg->interactable);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), card) << "its selection came back";
    // One panel is still open, so time stays stopped until the next close empties the stack.
    EXPECT_EQ(Scale(), 0);
    M().Close(UIType::Empty);
    EXPECT_EQ(Scale(), 1);

    M().Open(UIType::DeadPanel);
    M().Open(UIType::SettingMenu);
    EXPECT_FALSE(Find("DeadPanel")->activeSelf()) << "Hide switches the covered panel off";
    M().Close(UIType::SettingMenu);
    EXPECT_TRUE(Find("DeadPanel")->activeSelf());
}

TEST_F(UIManagerTest, CloseOnAnEmptyStackLeavesTimeAlone) {
    // A value that is neither 0 nor 1 shows any write to the time scale, whether it stops the game
    // or starts it.
    engine::Time::setTimeScale(0.5f);
    M().Close(UIType::Empty);
    M().closeAll();
    EXPECT_EQ(Scale(), 0.5f);
}

TEST_F(UIManagerTest, CloseAllExitsFromTheTopDownResumingEachUncoveredPanel) {
    M().Open(UIType::LevelUpSelectUI);
    M().Open(UIType::DeadPanel);
    M().Open(UIType::SettingMenu);
    g_calls.clear();
    M().closeAll();
    // A panel below is resumed when the one above it has gone and is then closed itself, so it
    // gets a resume just before its exit. Only the bottom panel's exit lets time run again.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"SettingMenu:exit", "DeadPanel:resume", "DeadPanel:exit",
                                                 "LevelUpSelectUI:resume", "LevelUpSelectUI:exit"}));
    EXPECT_EQ(Scale(), 1);
}

TEST_F(UIManagerTest, OpeningACoveredCachedPanelClosesTheTopInstead) {
    M().Open(UIType::SettingMenu);
    M().Open(UIType::LevelUpSelectUI);
    g_calls.clear();
    M().Open(UIType::SettingMenu);
    // The top is paused as in any opening, then closed, and the cached panel under it comes back
    // with a resume and not a second enter. The stack so holds no panel type twice, and time stays
    // stopped because one panel is left.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"LevelUpSelectUI:pause", "LevelUpSelectUI:exit", "SettingMenu:resume"}));
    EXPECT_EQ(TopName(), "SettingMenu");
    EXPECT_EQ(Scale(), 0);
}

TEST_F(UIManagerTest, ParametersReachThePanelBeforeItEntersAndNoticesKeepTheirFirstText) {
    M().Open(UIType::NoticePanel, std::string("Saved"));
    auto* notice = Find("NoticePanel")->GetComponent<UINotice>();
    // The notice writes its label when it first runs, so a frame has to pass before the text can
    // be read.
    Frames(1);
    EXPECT_EQ(notice->text->text, "Saved");
    M().Close(UIType::NoticePanel);
    M().Open(UIType::NoticePanel);
    // The cached panel keeps its stored parameter, so opening it without one still gives "Saved".
    EXPECT_EQ(*notice->getProperties<std::string>(), "Saved") << "no parameter leaves the last one";
    M().Close(UIType::NoticePanel);
    M().Open(UIType::NoticePanel, "Again");
    EXPECT_EQ(*notice->getProperties<std::string>(), "Again");
    Frames(1);
    EXPECT_EQ(notice->text->text, "Saved") << "the label is set once per panel object";
    // Asking for a type other than the stored one gives null, so a caller has to test the pointer
    // before reading it.
    EXPECT_EQ(notice->getProperties<int>(), nullptr);
}

TEST_F(UIManagerTest, PanelButtonsOpenAndCloseFromData) {
    WriteData("templates/Buttons.json", R"({"root": {"name": "Buttons", "children": [
        {"name": "OpenDead", "components": [{"type": "Image"}, {"type": "Button"},
            {"type": "PanelController", "fields": {"type": "DeadPanel"}}]},
        {"name": "CloseDead", "components": [{"type": "Image"}, {"type": "Button"},
            {"type": "PanelController", "fields": {"type": "DeadPanel", "isClose": true}}]},
        {"name": "CloseTop", "components": [{"type": "Image"}, {"type": "Button"},
            {"type": "PanelController", "fields": {"type": "Empty", "isClose": true}}]},
        {"name": "OpenNotice", "components": [{"type": "Image"}, {"type": "Button"},
            {"type": "UIEventAction", "fields": {"uiActionType": "Open", "UIType": "NoticePanel"}}]}]}})");
    GameObject* row = Instantiate(*AssetStore::Load<Template>("templates/Buttons.json"), canvas_);
    // Press goes straight to the button, so neither the mouse nor the selection matters, and
    // buttons under an open panel can still be used.
    auto press = [&](const char* name) { row->Find(name)->GetComponent<engine::ui::Button>()->Press(); };
    press("OpenDead");
    press("OpenNotice");
    press("CloseDead");
    EXPECT_EQ(TopName(), "NoticePanel") << "the death panel is covered: nothing closes";
    press("CloseTop");
    EXPECT_EQ(TopName(), "DeadPanel");
    press("CloseDead");
    EXPECT_EQ(TopName(), "none");
    EXPECT_EQ(Scale(), 1);
}

TEST_F(UIManagerTest, NoticeControllerShowsTheLocalisedText) {
    WriteData("Language/Content/zh/Notice.txt", "Saved:游戏已保存。\n");  // the default language
    GameObject* o = World::CreateGameObject("Notifier");
    auto* c = o->AddComponent<UINoticeController>();
    // The key names the file and the entry: "Notice/Saved" is the text after "Saved:" in
    // Notice.txt.
    c->text = "Notice/Saved";
    // Called by name and without an argument, the method uses the component's text field; the
    // later direct call passes its key instead.
    CallMethodByName(c, "Notice");
    Frames(1);
    EXPECT_EQ(Find("NoticePanel")->GetComponent<UINotice>()->text->text, "游戏已保存。");
    M().Close(UIType::Empty);
    Destroy(Find("NoticePanel"));  // a fresh notice object sets its label again
    // Destroy takes effect only as the frame ends, so without this frame the old panel, with its
    // label already set, would be found again.
    Frames(1);
    c->Notice("Notice/NoSuchKey");
    Frames(1);
    EXPECT_EQ(Find("NoticePanel")->GetComponent<UINotice>()->text->text, "") << "a missing entry: an empty notice";
}

// --- mends ---

TEST_F(UIManagerTest, OpeningATypeWithoutTemplateOpensNothingAndGivesTimeBack) {
    // Made before the call, because it has to be listening when the error is logged.
    LogCapture log;
    M().Open(UIType::MapMenu);
    EXPECT_TRUE(log.contains(LogLevel::Error, "No panel template for MapMenu"));
    EXPECT_EQ(TopName(), "none");
    EXPECT_EQ(Scale(), 1) << "no panel open: the game must not stay stopped";

    // Looking for the missing template reloads them all, which closes what was open: time runs.
    M().Open(UIType::LevelUpSelectUI);
    M().Open(UIType::MapMenu);
    EXPECT_EQ(TopName(), "none");
    EXPECT_EQ(Scale(), 1);
}

TEST_F(UIManagerTest, TemplatesNamedAfterNoTypeOrWithoutPanelAreSkipped) {
    // The two templates fail for different reasons: this one has a panel but its name is no panel
    // type, while SaveMenu is a type but its root carries no panel.
    Panel("Inventory");
    WriteData("templates/SaveMenu.json", R"({"labels": ["UIPanel"], "root": {"name": "SaveMenu"}})");
    LogCapture log;
    // The first use of the manager loads the templates, so both files and the log capture must be
    // in place before it.
    M();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "'Inventory', which is no panel type"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "SaveMenu.json has no UIBase"));
    EXPECT_EQ(M().dicUI.count(UIType::SaveMenu), 0u);
    // The four templates from SetUp remain, so a bad one is left out without stopping the rest
    // from loading.
    EXPECT_EQ(M().dicUI.size(), 4u);
}

TEST_F(UIManagerTest, APanelThatWentWithItsSceneIsDroppedFromTheStack) {
    M().Open(UIType::LevelUpSelectUI);
    Destroy(Find("LevelUpSelectUI"));
    Frames(1);
    // The panel's object is gone but its entry is still on the stack. Close drops the entry, and
    // as nothing is left below it, time runs again.
    M().Close(UIType::Empty);
    EXPECT_EQ(Scale(), 1) << "dropping the vanished top panel gives time back";

    M().Open(UIType::DeadPanel);
    Destroy(Find("DeadPanel"));
    Frames(1);
    M().Open(UIType::LevelUpSelectUI);
    EXPECT_EQ(TopName(), "LevelUpSelectUI") << "a vanished top no longer blocks opening";
    EXPECT_EQ(M().openedUI.size(), 1u);
    M().Close(UIType::LevelUpSelectUI);
    EXPECT_EQ(Scale(), 1);

    M().Open(UIType::DeadPanel);
    Destroy(Find("DeadPanel"));
    Frames(1);
    EXPECT_EQ(M().getTopUI(), nullptr);
    // getTopUI passes over the vanished panel without removing it, so the time scale stays at 0
    // until the next Close cleans up.
    EXPECT_EQ(Scale(), 0) << "reading the top changes neither the stack nor the time scale";
    M().Close(UIType::Empty);
    EXPECT_EQ(Scale(), 1);
}

TEST_F(UIManagerTest, ThePanelUncoveredWhenAVanishedTopIsDroppedIsResumed) {
    struct Case {
        const char* what;
        void (*act)(UIManager&);
        std::vector<std::string> calls;
        std::size_t left;
    };
    // Both cases start with a vanished panel on top of LevelUpSelectUI. Closing SettingMenu drops
    // the dead entry and resumes the panel below, then closes nothing, as the new top is of
    // another type: one entry is left. Opening SettingMenu does the same, then pauses the resumed
    // panel and enters the new one: two are left.
    const Case cases[] = {
        {"Close of another type", [](UIManager& m) { m.Close(UIType::SettingMenu); }, {"LevelUpSelectUI:resume"}, 1},
        {"Open", [](UIManager& m) { m.Open(UIType::SettingMenu); },
         {"LevelUpSelectUI:resume", "LevelUpSelectUI:pause", "SettingMenu:enter"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        M().Open(UIType::LevelUpSelectUI);
        M().Open(UIType::DeadPanel);
        Destroy(Find("DeadPanel"));
        Frames(1);
        g_calls.clear();
        EXPECT_EQ(TopName(), "LevelUpSelectUI") << "the front-most panel still there";
        EXPECT_TRUE(g_calls.empty());
        EXPECT_EQ(M().openedUI.size(), 2u) << "only Open and Close drop";
        c.act(M());
        EXPECT_EQ(g_calls, c.calls);
        EXPECT_EQ(M().openedUI.size(), c.left);
        // With one entry left the panel is on top and usable; with two it is covered and greyed.
        EXPECT_EQ(Find("LevelUpSelectUI")->GetComponent<UIBase>()->cg->interactable, c.left == 1)
            << "greyed only while something covers it";
        EXPECT_EQ(Scale(), 0);
        M().closeAll();
        // 70 frames are more than the second a closed panel stays, so the next case finds its own
        // LevelUpSelectUI by name and not this one.
        Frames(70);
    }
}

TEST_F(UIManagerTest, ReloadForAVanishedCachedPanelStillOpensItOverAStoppedGame) {
    M().Open(UIType::SettingMenu);
    M().Close(UIType::SettingMenu);
    GameObject* old = Find("SettingMenu");
    ASSERT_NE(old, nullptr);
    // The manager had kept this closed panel for reuse, so its next opening finds a reference to
    // an object that no longer exists.
    Destroy(old);  // went with its scene
    M().Open(UIType::LevelUpSelectUI);
    Frames(1);
    g_calls.clear();
    M().Open(UIType::SettingMenu);
    // The open panel is paused first, then the reload closes it along with the stack. The new
    // SettingMenu therefore gets an enter and not a resume, and is the only entry afterwards.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"LevelUpSelectUI:pause", "LevelUpSelectUI:exit", "SettingMenu:enter"}));
    EXPECT_EQ(Scale(), 0) << "the reload closed every panel (time 1); the new panel stops it again";
    EXPECT_EQ(TopName(), "SettingMenu");
    EXPECT_EQ(M().openedUI.size(), 1u);
}

TEST_F(UIManagerTest, OpenDuringARunningCloseEndsShownAndTheReverseEndsHidden) {
    Panel("AchievementPanel", R"("isCache": true)", R"({"type": "UIPopEffect"})");
    M().Open(UIType::AchievementPanel);
    GameObject* panel = Find("AchievementPanel");
    // The pop takes 0.3 s, or 18 frames, so it is over well within these 30.
    Frames(30);
    EXPECT_EQ(panel->localScale(), (Vec3{1, 1, 1})) << "popped in on the real clock at time scale 0";
    M().Close(UIType::AchievementPanel);
    // The shrink lasts 9 frames and ends by switching the object off. Reopening after 3 catches it
    // in between, and unless that tween is stopped its end would hide a panel the stack holds as
    // open.
    Frames(3);  // the shrink is under way
    M().Open(UIType::AchievementPanel);
    Frames(40);
    EXPECT_TRUE(panel->activeSelf()) << "the old close must not switch the open panel off";
    EXPECT_EQ(panel->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(TopName(), "AchievementPanel");
    M().Close(UIType::AchievementPanel);
    // Opened again in the same frame as the close, so the shrink has had no time to run when the
    // pop-in replaces it.
    M().Open(UIType::AchievementPanel);
    Frames(2);
    M().Close(UIType::AchievementPanel);  // while the pop-in still runs
    // Long enough for either effect to finish, so an opening that had not been stopped would leave
    // the panel at full scale and not at zero.
    Frames(40);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(panel->localScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(Scale(), 1);
}
