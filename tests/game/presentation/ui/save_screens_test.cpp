/*
 * Checks the title menu, its load page and the save screen against slot folders that the tests
 * write by hand. Each test fills the persistent folder, loads the Start scene so that the screens
 * read it, then presses buttons or calls the menu and compares rows, notices and files. A slot
 * holds two files, the record in data.dat and a short summary.dat, and many cases turn on the two
 * disagreeing or one being unusable. Slot 0 is the automatic save and slots 1 to 3 are the manual
 * ones. The last test runs the game binary itself with scripted input.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/framework/Localization/language_manager.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/ui/start_menu_controller.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/presentation/ui/ui_notice.h"
#include "support/world_fixture.h"
#include "tests/game/support/temp_folder.h"

using engine::GameObject;
using GameData::Persistent::PersistManager;
namespace fs = std::filesystem;

namespace {

// The shipped title scene and save screen over a persistent folder filled per case.
class SaveScreensTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        Reset();
    }
    void TearDown() override {
        Reset();
        WorldTest::TearDown();
    }
    // The managers keep records, panels and texts between scenes, so a case that changes the
    // folder has to call this before loading; otherwise it could see the state of the case before.
    static void Reset() {
        PersistManager::ResetForTests();
        UIManager::ResetForTests();
        LanguageManager::ResetForTests();
    }
    fs::path Slot(int slot) const { return persistent_ / "saveData" / std::to_string(slot); }
    // WriteSlot(2, 12, t) puts the number 12 into data.dat and the string "12" into summary.dat.
    // With corrupt set, just data.dat becomes unparsable and the summary stays good.
    void WriteSlot(int slot, int money, const std::string& time, bool corrupt = false) {
        testsupport::WriteText(Slot(slot) / "data.dat", corrupt ? std::string("{not a record")
                                                                : R"({"playerData": {"money": )" + std::to_string(money) +
                                                                      R"(}, "lastUpdate": ")" + time + "\"}");
        testsupport::WriteText(Slot(slot) / "summary.dat",
                               R"({"lastUpdateTime": ")" + time + R"(", "money": ")" + std::to_string(money) + "\"}");
    }
    nlohmann::json Read(int slot, const char* file) const {
        return nlohmann::json::parse(testsupport::ReadText(Slot(slot) / file));
    }
    // Copies of the row template under a screen's "Slots", in order.
    static std::vector<GameObject*> Rows(GameObject* slots) {
        std::vector<GameObject*> rows;
        for (auto& c : slots->children())
            if (c->name() == "SaveSlot(Clone)") rows.push_back(c.get());
        return rows;
    }
    static std::string Label(GameObject* row, const char* path) {
        GameObject* o = row->Find(path);
        // A path that doesn't exist and one that is inactive, itself or through a parent, both
        // give "(hidden)".
        return o && o->activeInHierarchy() ? o->GetComponent<engine::ui::Text>()->text : "(hidden)";
    }
    // Reads the object's own flag and not its parents', unlike Label; the path must exist in the
    // row.
    static bool Shown(GameObject* row, const char* path) { return row->Find(path)->activeSelf(); }
    static std::string SceneName() { return engine::World::ActiveScene()->name(); }
    static std::string TopNameOrNone() {
        UIBase* top = UIManager::instance().getTopUI();
        return top ? top->gameObject()->name() : "none";
    }
};

// Runs the title over four states of the folder and checks, for each, which buttons show, what is
// selected, what the load page lists and whether Continue leads into the game.
TEST_F(SaveScreensTest, StartMenuOverSlotFolders) {
    struct Case {
        const char* name;
        std::vector<int> slots;
        bool corruptZero;
        // The two buttons follow different slots: slot 0 alone brings out Continue but not Load,
        // and slot 2 alone does the reverse.
        bool continueShown, loadShown;
        const char* selected;  // what the title selects by itself: Continue when it shows
        std::vector<std::string> loadRows;  // money of each row of the load page; "*" marks the automatic slot
        bool continueEnters;
    };
    const Case cases[] = {
        {"no save", {}, false, false, false, "NewGame", {}, false},
        {"slot 2 only", {2}, false, false, true, "NewGame", {"2"}, false},
        {"slot 0 only", {0}, false, true, false, "Continue", {"0*"}, true},
        {"slot 0 unreadable", {0}, true, true, false, "Continue", {"0*"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: managers and world from the case before go first, and then the folder
        // is emptied, so nothing still alive works on the new case's files.
        Reset();
        engine::Loop::ResetWorld();
        fs::remove_all(persistent_);
        // The slot number doubles as money and date, which makes rows easy to tell apart: slot 2
        // gets money 2 and the date 2026/01/03.
        for (int slot : c.slots) WriteSlot(slot, slot, "2026/01/0" + std::to_string(slot + 1) + " 10:00:00", c.corruptZero && slot == 0);
        // Kept to show later that a failed Continue leaves the file exactly as it was, even an
        // unreadable one.
        const std::string slotZeroBefore = testsupport::ReadText(Slot(0) / "data.dat");
        ASSERT_NE(engine::SceneManager::LoadSceneNow("Start"), nullptr);
        Frames(1);
        auto* menu = GameObject::FindObjectOfType<UI::StartMenuController>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Continue->activeSelf(), c.continueShown);
        EXPECT_EQ(menu->Load->activeSelf(), c.loadShown);
        // The default selection comes some frames after the scene has loaded, so it is checked
        // later than the buttons.
        Frames(10);
        GameObject* selected = engine::ui::EventSystem::current()->currentSelectedGameObject();
        EXPECT_EQ(selected ? selected->name() : "none", c.selected);

        // The load page lists every slot with a summary.
        GameObject* page = menu->gameObject()->parent()->Find("LoadPage");
        // Activated directly, because the Load button is hidden in several cases while the page's
        // contents are checked in all of them.
        page->SetActive(true);
        Frames(1);
        std::vector<std::string> rows;
        for (GameObject* row : Rows(page->Find("Slots")))
            rows.push_back(Label(row, "Money/Money") + (Shown(row, "AutoSave") ? "*" : ""));
        EXPECT_EQ(rows, c.loadRows);

        engine::LogCapture log;
        PersistManager::instance().gameData.playerData.money = 77;  // a game in memory
        // Boot stands in for the usual target, so entering the game shows as a change of scene
        // name without running the real level.
        menu->ContinueGameScene = "Boot";
        // Called directly and not through the button, so the cases where Continue is hidden also
        // prove that there is nothing to enter.
        menu->ContinuGame();
        Frames(1);
        EXPECT_EQ(SceneName(), c.continueEnters ? "Boot" : "Start");
        // What follows concerns failed loads only: a warning, the record in memory untouched, the
        // file unchanged and a notice for the player.
        if (c.continueEnters) continue;
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "holds no readable record"));
        EXPECT_EQ(PersistManager::instance().gameData.playerData.money, 77) << "a failed load keeps the record";
        EXPECT_EQ(testsupport::ReadText(Slot(0) / "data.dat"), slotZeroBefore);
        EXPECT_EQ(TopNameOrNone(), "NoticePanel");
    }
}

TEST_F(SaveScreensTest, NewGameWritesSlotZeroAndLeavesTheManualSlots) {
    WriteSlot(0, 500, "2026/01/01 10:00:00");
    WriteSlot(3, 9, "2026/01/04 10:00:00");
    // The raw text is kept, so even a rewrite with equal values but another layout would be
    // noticed.
    const std::string slotThree = testsupport::ReadText(Slot(3) / "data.dat");
    ASSERT_NE(engine::SceneManager::LoadSceneNow("Start"), nullptr);
    Frames(1);
    auto* menu = GameObject::FindObjectOfType<UI::StartMenuController>();
    // The shipped target is checked before it is replaced by Boot for the rest of the test.
    EXPECT_EQ(menu->newGameScene, "Home");
    menu->newGameScene = "Boot";
    // A non-zero amount in memory, so that the 0 below proves that NewGame starts a fresh record
    // instead of keeping the current one.
    PersistManager::instance().gameData.playerData.money = 500;
    menu->NewGame();
    EXPECT_EQ(PersistManager::instance().gameData.playerData.money, 0);
    // Read before another frame runs: slot 0 must be written by the time NewGame returns, while
    // the scene change is given a frame further down.
    EXPECT_EQ(Read(0, "data.dat")["playerData"]["money"], 0);
    EXPECT_EQ(testsupport::ReadText(Slot(3) / "data.dat"), slotThree);
    Frames(1);
    EXPECT_EQ(SceneName(), "Boot");
}

TEST_F(SaveScreensTest, SaveScreenRowsAndAFailedWrite) {
    WriteSlot(0, 40, "2026/01/01 10:00:00");
    WriteSlot(2, 12, "2026/01/03 10:00:00");
    // A folder sits where the file should go, so opening data.dat for writing fails. Slot 1 still
    // counts as empty on the screen, as it holds no record.
    fs::create_directories(Slot(1) / "data.dat");  // slot 1 cannot be written
    ASSERT_NE(engine::SceneManager::LoadSceneNow("Start"), nullptr);
    UIManager::instance().Open(UIType::SaveMenu);
    Frames(40);
    ASSERT_EQ(TopNameOrNone(), "SaveMenu");
    GameObject* slots = GameObject::FindByName("Canvas/SaveMenu/Window/Slots");
    ASSERT_NE(slots, nullptr);
    std::vector<GameObject*> rows = Rows(slots);
    // Row i stands for slot i + 1. Slot 0 has a save with money 40 but gets no row here, because
    // the automatic slot can't be chosen for saving.
    ASSERT_EQ(rows.size(), 3u);
    // Time and money for each row; only the middle one, slot 2, has a save to show.
    const char* expected[3][2] = {{"(hidden)", "(hidden)"}, {"2026/01/03 10:00:00", "12"}, {"(hidden)", "(hidden)"}};
    const std::string slotName = LanguageManager::instance().getTextByFullPath("UI/Slot");
    const std::string empty = LanguageManager::instance().getTextByFullPath("UI/Empty");
    ASSERT_FALSE(slotName.empty() || empty.empty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Label(rows[i], "LastPlayTime/Time"), expected[i][0]) << i;
        EXPECT_EQ(Label(rows[i], "Money/Money"), expected[i][1]) << i;
        EXPECT_FALSE(Shown(rows[i], "AutoSave"));
        EXPECT_EQ(Label(rows[i], "Slot"), slotName + " " + std::to_string(i + 1)) << "every row names its slot";
        EXPECT_EQ(Label(rows[i], "Empty"), i == 1 ? "(hidden)" : empty) << "a slot without a save says so";
    }
    // A position name is set so that the checks at the end can see saving clear it, both in memory
    // and in the file.
    PersistManager::instance().gameData.toPosName = "Gate";
    PersistManager::instance().gameData.playerData.money = 64;

    engine::LogCapture log;
    // Row 0 is slot 1, the blocked one.
    rows[0]->GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(TopNameOrNone(), "NoticePanel") << "a failed write says so";
    Frames(2);
    const std::string failed(LanguageManager::instance().getTextByFullPath("Notice/SaveFailed"));
    EXPECT_FALSE(failed.empty());
    EXPECT_EQ(UIManager::instance().getTopUI()->GetComponent<UINotice>()->text->text, failed);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "failed"));
    // No summary may remain after the record failed to be written, or the slot would have a
    // summary with no save behind it.
    EXPECT_FALSE(fs::exists(Slot(1) / "summary.dat"));
    // Closes the topmost panel, here the notice, which uncovers the save screen.
    UIManager::instance().Close(UIType::Empty);
    EXPECT_EQ(TopNameOrNone(), "SaveMenu") << "under the notice the screen stayed open";

    // Row 2 is slot 3, which can be written: this time the screen closes and no notice appears.
    rows[2]->GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(TopNameOrNone(), "none");
    EXPECT_EQ(PersistManager::instance().gameData.toPosName, "");
    // The summary keeps money as a string, so 64 is compared as "64".
    EXPECT_EQ(Read(3, "summary.dat")["money"], "64");
    EXPECT_EQ(Read(3, "data.dat")["toPosName"], "");
}

// A save whose summary a kill or a bad disk took away or left behind is still shown, by what its
// record holds, on the shipped save page (never as a free slot) and on the load page.
TEST_F(SaveScreensTest, ASlotWithoutAUsableSummaryShowsWhatItsRecordHolds) {
    struct Case {
        const char* name;
        // The third case is the subtle one: the file parses well but carries another time and
        // money 3, so it has to be recognised as not belonging to the record.
        const char* summary;  // none: no summary.dat
    };
    for (const Case& c : {Case{"missing", nullptr}, Case{"broken", "{"},
                          Case{"another save's", R"({"lastUpdateTime": "2020/01/01 01:00:00", "money": "3"})"}}) {
        SCOPED_TRACE(c.name);
        Reset();
        engine::Loop::ResetWorld();
        fs::remove_all(persistent_);
        WriteSlot(2, 12, "2026/01/03 10:00:00");
        // WriteSlot always writes a matching summary, so it is removed first and then, unless the
        // case wants none, replaced by the unusable one.
        fs::remove(Slot(2) / "summary.dat");
        if (c.summary) testsupport::WriteText(Slot(2) / "summary.dat", c.summary);
        ASSERT_NE(engine::SceneManager::LoadSceneNow("Start"), nullptr);
        UIManager::instance().Open(UIType::SaveMenu);
        Frames(40);
        GameObject* slots = GameObject::FindByName("Canvas/SaveMenu/Window/Slots");
        ASSERT_NE(slots, nullptr);
        std::vector<GameObject*> rows = Rows(slots);
        ASSERT_EQ(rows.size(), 3u);
        // The time and the 12 exist only in data.dat here; 2020 or 3 would mean that the stale
        // summary was believed.
        EXPECT_EQ(Label(rows[1], "LastPlayTime/Time"), "2026/01/03 10:00:00");
        EXPECT_EQ(Label(rows[1], "Money/Money"), "12");

        GameObject* page = GameObject::FindObjectOfType<UI::StartMenuController>()->gameObject()->parent()->Find("LoadPage");
        page->SetActive(true);
        Frames(1);
        std::vector<std::string> listed;
        for (GameObject* row : Rows(page->Find("Slots"))) listed.push_back(Label(row, "Money/Money"));
        // Exactly one row: the load page lists the used slot and leaves the empty ones out.
        EXPECT_EQ(listed, std::vector<std::string>{"12"});
    }
}

}  // namespace

#include "support/screenshot_run.h"

namespace {
// The binary on a fresh folder: the title shows New Game selected; Enter starts a new game, which
// writes slot 0 (the scene switch itself is covered by the menu tests), with no error line.
TEST(StartRun, FreshFolderNewGameWritesSlotZero) {
    auto dir = testing_support::ScratchDir("script");
    // Enter goes down at frame 20, once the title has had time to select its default, and comes up
    // one frame later; the run's 60 frames leave room for the new game to be written.
    testsupport::WriteText(dir / "enter.json", R"({"events": [{"frame": 20, "control": "<Keyboard>/enter", "value": 1},
                                                             {"frame": 21, "control": "<Keyboard>/enter", "value": 0}]})");
    auto run = testing_support::RunAndShoot("Start", 60, "--input " + (dir / "enter.json").string());
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
    // The run keeps its persistent folder beside the screenshot, so the slot is found from the
    // image's path.
    auto slot = fs::path(run.png).parent_path() / "persistent" / "saveData" / "0";
    // Fatal on purpose, since the next line parses this file.
    ASSERT_TRUE(fs::exists(slot / "data.dat")) << run.log;
    EXPECT_EQ(nlohmann::json::parse(testsupport::ReadText(slot / "data.dat"))["playerData"]["money"], 0);
}
}  // namespace
