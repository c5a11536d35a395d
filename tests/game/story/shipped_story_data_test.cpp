/*
 * Runs the shipped story files through the asset store instead of through data that a test writes.
 * One test loads every timeline and dialogue file and gathers text paths without an entry; the
 * other plays one dialogue against objects in a world and compares the lines that its view
 * receives. Both share a fixture that switches to the real assets after the base set-up and resets
 * the language manager before and after each test.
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
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        LanguageManager::ResetForTests();
    }
    void TearDown() override {
        // Undoes the set-up in reverse order, while the base fixture is still standing.
        LanguageManager::ResetForTests();
        WorldTest::TearDown();
    }
    // Returns paths relative to the assets folder, such as "timelines/X.json", which is the form
    // that AssetStore::Load takes. Subfolders are not searched, the order is unspecified, and a
    // missing folder throws.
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
    engine::LogCapture log;
    for (const std::string& path : Files("timelines")) EXPECT_TRUE(engine::AssetStore::Load<engine::story::Timeline>(path)) << path;
    std::vector<std::string> missing;
    // Only text with a slash counts as a table path, so a plain speaker name passes unchecked.
    // Misses are collected rather than asserted, so one run reports them all.
    auto check = [&](const std::string& file, const std::string& text) {
        if (text.find('/') != std::string::npos && LanguageManager::instance().getTextByFullPath(text).empty())
            missing.push_back(file + ": " + text);
    };
    for (const std::string& path : Files("dialogues")) {
        auto graph = engine::AssetStore::Load<engine::story::DialogueGraph>(path);
        // Must be an ASSERT, because the loop below dereferences the graph.
        ASSERT_TRUE(graph) << path;
        for (const auto& [id, node] : graph->nodes) {
            check(path, node.speaker);
            check(path, node.text);
            for (const auto& c : node.choices) check(path, c.text);
        }
    }
    // The capture began before the first load, so this also catches files that logged an error but
    // still produced an object.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace

#include "engine/story/dialogue_runner.h"
#include "engine/story/dialogue_view.h"
#include "game/gamedata/persist_manager.h"
#include "game/gamedata/persistent_controllers.h"
#include "game/story/quest_controller.h"

namespace {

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
    // The money controller below holds 30: a purse of 50 covers it and leads to the rich line, a
    // purse of 0 does not and leads to the poor one.
    for (const Case& c : {Case{50, "Story/ElderRich"}, Case{0, "Story/ElderPoor"}}) {
        SCOPED_TRACE(c.money);
        // The world and the saved data are rebuilt for each case, so the second one doesn't
        // inherit the first one's objects or purse.
        engine::Loop::ResetWorld();
        PersistManager::ResetForTests();
        PersistManager::instance().gameData.playerData.money = c.money;
        auto* view = engine::World::CreateGameObject("View")->AddComponent<LineLog>();
        engine::GameObject* money = engine::World::CreateGameObject("Money");
        money->AddComponent<GameData::Persistent::PersistentMoneyController>()->money = 30;
        engine::GameObject* quest = engine::World::CreateGameObject("Quest");
        quest->AddComponent<QuestController>()->questSO = engine::AssetStore::Load<QuestSO>("data/quests/ArenaTrial.json");
        auto* runner = engine::World::CreateGameObject("Elder")->AddComponent<engine::story::DialogueRunner>();
        runner->graph = engine::AssetStore::Load<engine::story::DialogueGraph>("dialogues/ElderIntro.json");
        runner->bindings = {{"Money", money}, {"Quest", quest}};
        // StartDialogue shows the greeting, the first Continue the line chosen by the purse, the
        // second the choices (logged as "?"), and Choose(0) the thanks.
        runner->StartDialogue();
        runner->Continue();
        runner->Continue();
        runner->Choose(0);
        EXPECT_EQ(view->lines, (std::vector<std::string>{"Story/ElderHello", c.second, "?", "Story/ElderThanks"}));
        EXPECT_TRUE(quest->GetComponent<QuestController>()->CheckHasWaitTask());
    }
    // The manager is process-wide, so the last case's purse would otherwise outlive the test.
    PersistManager::ResetForTests();
}

}  // namespace
