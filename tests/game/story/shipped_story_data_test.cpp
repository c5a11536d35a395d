/*
 * Runs the shipped story assets through the real engine code. The first test loads the timelines
 * and dialogue graphs and looks up the text paths they show. The other two play the elder's
 * conversations with a DialogueRunner, whose output LineLog records as text paths, and then check
 * quest state and money. That state lives in the PersistManager singleton and outlasts the world,
 * so these tests reset it before they start and after they finish.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/story/dialogue_graph.h"
#include "engine/story/timeline.h"
#include "game/framework/Localization/language_manager.h"
#include "support/world_fixture.h"

namespace fs = std::filesystem;

namespace {

class ShippedStoryData : public testing_support::WorldTest {
protected:
    // The order matters: WorldTest::SetUp points the data folder at an empty scratch folder, so
    // the switch to the real assets has to follow it or be undone.
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        LanguageManager::ResetForTests();
    }
    void TearDown() override {
        LanguageManager::ResetForTests();
        WorldTest::TearDown();
    }
    // Gives paths relative to the assets folder, such as "dialogues/Elder.json", the form
    // AssetStore::Load is called with in this file. Subfolders are not searched and the order is
    // unspecified. A missing folder throws, so it cannot pass as an empty list.
    static std::vector<std::string> Files(const char* folder) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(fs::path(MIMIC_ASSETS_DIR) / folder))
            if (e.path().extension() == ".json") out.push_back(std::string(folder) + "/" + e.path().filename().string());
        return out;
    }
};

// Every timeline and dialogue graph loads without an error line, and every text path that a
// graph shows names an entry of the tables.
TEST_F(ShippedStoryData, TimelinesAndGraphsLoadCleanly) {
    // Opened before the first load, so that the error count at the end covers the timelines and
    // the graphs alike.
    engine::LogCapture log;
    for (const std::string& path : Files("timelines")) EXPECT_TRUE(engine::AssetStore::Load<engine::story::Timeline>(path)) << path;
    // Collected rather than asserted one by one, so a failure prints the whole list with its
    // files.
    std::vector<std::string> missing;
    // A slash marks a text as a table path: "Story/ElderHello" is looked up, while a plain or
    // empty text, such as a node without a speaker, is passed over.
    auto check = [&](const std::string& file, const std::string& text) {
        if (text.find('/') != std::string::npos && LanguageManager::instance().getTextByFullPath(text).empty())
            missing.push_back(file + ": " + text);
    };
    for (const std::string& path : Files("dialogues")) {
        auto graph = engine::AssetStore::Load<engine::story::DialogueGraph>(path);
        // Fatal, since the graph is dereferenced next; the timelines above are just loaded, so
        // there a failure lets the rest go on.
        ASSERT_TRUE(graph) << path;
        for (const auto& [id, node] : graph->nodes) {
            check(path, node.speaker);
            check(path, node.text);
            for (const auto& c : node.choices) check(path, c.text);
        }
    }
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace

#include "engine/story/dialogue_runner.h"
#include "engine/story/dialogue_view.h"
#include "game/gamedata/persist_manager.h"
#include "game/gamedata/persistent_controllers.h"
#include "game/dungeon/encounters/show_helpers.h"
#include "game/story/quest_controller.h"

namespace {

// Records what the player would see, in order. The speaker is dropped, the text is kept as the
// runner hands it over, and a set of choices becomes "?" whatever the options are.
class LineLog : public engine::story::DialogueView {
public:
    std::vector<std::string> lines;
    void ShowLine(engine::story::DialogueRunner&, const std::string&, const std::string& text) override { lines.push_back(text); }
    void ShowChoices(engine::story::DialogueRunner&, const std::vector<std::string>&) override { lines.push_back("?"); }
};

// The elder's greeting follows the purse, and accepting takes the arena quest.
TEST_F(ShippedStoryData, ElderIntroFollowsCheckMoneyAndGivesTheQuest) {
    using GameData::Persistent::PersistManager;
    struct Case {
        int money;
        const char* second;
    };
    // 50 lies above and 0 below the 30 set on the money controller, so the two cases take the two
    // branches of the greeting.
    for (const Case& c : {Case{50, "Story/ElderRich"}, Case{0, "Story/ElderPoor"}}) {
        SCOPED_TRACE(c.money);
        // Removes the view, quest and runner of the case before, so that two sets never exist side
        // by side.
        engine::Loop::ResetWorld();
        // Forgets the quest taken in the case before. It has to precede the next line, or the
        // purse just set would be lost.
        PersistManager::ResetForTests();
        PersistManager::instance().gameData.playerData.money = c.money;
        auto* view = engine::World::CreateGameObject("View")->AddComponent<LineLog>();
        engine::GameObject* money = engine::World::CreateGameObject("Money");
        money->AddComponent<GameData::Persistent::PersistentMoneyController>()->money = 30;
        engine::GameObject* quest = engine::World::CreateGameObject("Quest");
        quest->AddComponent<QuestController>()->questSO = engine::AssetStore::Load<QuestSO>("data/quests/ArenaTrial.json");
        auto* runner = engine::World::CreateGameObject("Elder")->AddComponent<engine::story::DialogueRunner>();
        runner->graph = engine::AssetStore::Load<engine::story::DialogueGraph>("dialogues/ElderIntro.json");
        // The graph knows scene objects by these names; the runner resolves them through this
        // table.
        runner->bindings = {{"Money", money}, {"Quest", quest}};
        // Each of the four calls adds one entry: the start gives the hello, the first Continue the
        // rich or poor line, the second the choices, and Choose(0) the thanks.
        runner->StartDialogue();
        runner->Continue();
        runner->Continue();
        runner->Choose(0);
        EXPECT_EQ(view->lines, (std::vector<std::string>{"Story/ElderHello", c.second, "?", "Story/ElderThanks"}));
        EXPECT_TRUE(quest->GetComponent<QuestController>()->CheckHasWaitTask());
    }
    PersistManager::ResetForTests();
}

// Once the arena trial is done, the elder offers the slime hunt, waits for it, pays for it and,
// the hunt being repeatable, offers it again.
TEST_F(ShippedStoryData, ElderOffersTheSlimeHuntOnceTheTrialIsDone) {
    using GameData::Persistent::PersistManager;
    PersistManager::ResetForTests();
    auto trial = engine::AssetStore::Load<QuestSO>("data/quests/ArenaTrial.json");
    auto hunt = engine::AssetStore::Load<QuestSO>("data/quests/SlimeHunt.json");
    // A reference into the singleton's data, so it is taken after the reset above and not used
    // after the one at the end.
    auto& book = PersistManager::instance().gameData.questDataHolder;
    auto* view = engine::World::CreateGameObject("View")->AddComponent<LineLog>();
    engine::GameObject* money = engine::World::CreateGameObject("Money");
    money->AddComponent<GameData::Persistent::PersistentMoneyController>();
    engine::GameObject* quest = engine::World::CreateGameObject("Quest");
    quest->AddComponent<QuestController>()->questSO = trial;
    engine::GameObject* hunting = engine::World::CreateGameObject("HuntQuest");
    auto* huntQuest = hunting->AddComponent<QuestController>();
    huntQuest->questSO = hunt;
    auto* runner = engine::World::CreateGameObject("Elder")->AddComponent<engine::story::DialogueRunner>();
    runner->graph = engine::AssetStore::Load<engine::story::DialogueGraph>("dialogues/Elder.json");
    runner->gameObject()->AddComponent<ActiveCtr>();  // takes the elder's quest mark off at a reward
    runner->bindings = {{"Quest", quest}, {"Money", money}, {"Hunt", hunting}, {"Elder", runner->gameObject()}};
    // Plays one whole conversation and returns a copy of its lines. It picks the given choice when
    // the last entry is "?" and continues otherwise. An accepted offer takes three steps: Continue
    // to the choices, Choose, Continue to the end. The bound of four keeps a graph that loops from
    // hanging the test.
    auto talk = [&](int choice) {
        view->lines.clear();
        runner->StartDialogue();
        for (int i = 0; i < 4 && runner->isRunning(); ++i) {
            if (!view->lines.empty() && view->lines.back() == "?")
                runner->Choose(choice);
            else
                runner->Continue();
        }
        return view->lines;
    };
    using Lines = std::vector<std::string>;
    // The trial is put in the book directly, without the elder's intro, and is still open at the
    // first talk.
    book.AddQuest(trial->questDefine);
    EXPECT_EQ(talk(0), (Lines{"Story/ElderWait"})) << "the trial first";
    EXPECT_FALSE(huntQuest->CheckHasTask());
    // Progress first, then delivery: the hunt is offered once the trial has been handed in.
    book.PushProgress(trial->questDefine, "ArenaWin", 1);
    book.Deliver(trial->questDefine);
    EXPECT_EQ(talk(1), (Lines{"Story/HuntOffer", "?", "Story/ElderBye"})) << "later: nothing taken";
    EXPECT_FALSE(huntQuest->CheckHasTask());
    EXPECT_EQ(talk(0), (Lines{"Story/HuntOffer", "?", "Story/HuntThanks"}));
    EXPECT_TRUE(huntQuest->CheckHasWaitTask());
    // No choice comes up while the hunt is open, so the argument has no effect here.
    EXPECT_EQ(talk(0), (Lines{"Story/HuntWait"}));
    // Five slimes fill the hunt's goal. The purse is read after this and before the talk, so the
    // difference below is the reward alone.
    for (int i = 0; i < 5; ++i) huntQuest->PushOneProgress("Slime");
    const int before = PersistManager::instance().gameData.playerData.money;
    // The conversation itself delivers the quest and pays; the test makes no Deliver call for the
    // hunt.
    EXPECT_EQ(talk(0), (Lines{"Story/HuntReward"}));
    EXPECT_TRUE(huntQuest->CheckHasCompleteTask());
    EXPECT_EQ(PersistManager::instance().gameData.playerData.money, before + 30);
    EXPECT_EQ(talk(0), (Lines{"Story/HuntOffer", "?", "Story/HuntThanks"})) << "the hunt comes round again";
    // Taking the hunt again moves it from complete back to waiting.
    EXPECT_TRUE(huntQuest->CheckHasWaitTask());
    PersistManager::ResetForTests();
}

}  // namespace
