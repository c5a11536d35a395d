/*
 * Checks that a dialogue graph loaded from JSON runs node by node, and that bad data is reported
 * and dropped at load. The fixture builds a purse the graph queries and pays from, a view that
 * records what it is shown, and a runner that joins them. A test calls Start, then answers for the
 * player with Continue and Choose, and compares the view's transcript, the purse and the finish
 * results. The loading tests write faulty files and check both what survives and the exact log
 * lines.
 */
#include <gtest/gtest.h>

#include "engine/core/lifecycle.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "engine/story/dialogue_runner.h"
#include "engine/story/dialogue_view.h"
#include "engine/story/timeline.h"
#include "support/world_fixture.h"

using namespace engine;
using namespace engine::story;

namespace {

// A purse the graph asks and pays from.
class StoryPurse : public Component {
public:
    int money = 0;
    // The limit equals the price in the graph's pay node, so a purse that passes the query cannot
    // go below zero by that payment.
    bool CheckMoney() const { return money >= 10; }
    void Pay(int amount) { money -= amount; }
};
// The graph's "method" and "query" fields are looked up by these names, and an unregistered name
// is an error at load.
MIMIC_REGISTER(StoryPurse) { type.method("Pay", &StoryPurse::Pay).query("CheckMoney", &StoryPurse::CheckMoney); }

// Records what it is shown; the test answers for the player.
class RecordingView : public DialogueView {
public:
    // A flat transcript: a line is kept as "speaker: text" and an offer as "?" followed by its
    // texts, so one list shows both content and order.
    std::vector<std::string> shown;
    int closed = 0;
    void ShowLine(DialogueRunner&, const std::string& speaker, const std::string& text) override {
        shown.push_back(speaker + ": " + text);
    }
    void ShowChoices(DialogueRunner&, const std::vector<std::string>& texts) override {
        std::string all = "?";
        for (auto& t : texts) all += " " + t;
        shown.push_back(all);
    }
    void CloseDialogue(DialogueRunner&) override { ++closed; }
};

class DialogueTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The graph greets, then branches on the purse: with enough money it offers Buy, which
        // pays 10 and thanks, or Leave; without it, the poor line is shown. It can end at the
        // "end" node or at a node without "next", as "thanks" does.
        WriteData("dialogues/Elder.json", R"({"start": "hello", "nodes": [
            {"id": "hello", "kind": "say", "speaker": "Elder", "text": "Story/Hello", "next": "rich"},
            {"id": "rich", "kind": "if", "bind": "Purse", "type": "StoryPurse", "query": "CheckMoney", "yes": "offer", "no": "poor"},
            {"id": "offer", "kind": "choice", "choices": [{"text": "Story/Buy", "next": "pay"}, {"text": "Story/Leave", "next": "bye"}]},
            {"id": "pay", "kind": "do", "bind": "Purse", "type": "StoryPurse", "method": "Pay", "arg": 10, "next": "thanks"},
            {"id": "thanks", "kind": "say", "speaker": "Elder", "text": "Story/Thanks"},
            {"id": "poor", "kind": "say", "speaker": "Elder", "text": "Story/Poor", "next": "bye"},
            {"id": "bye", "kind": "end"}]})");
        purse_ = World::CreateGameObject("Purse")->AddComponent<StoryPurse>();
        view_ = World::CreateGameObject("View")->AddComponent<RecordingView>();
        runner_ = World::CreateGameObject("Elder")->AddComponent<DialogueRunner>();
        runner_->graph = AssetStore::Load<DialogueGraph>("dialogues/Elder.json");
        // The graph knows the purse only by the name "Purse", and this list ties that name to an
        // object. The view is not handed over; the runner has to find it in the scene.
        runner_->bindings = {{"Purse", purse_->gameObject()}};
    }
    void Start() {
        // Each finish appends its outcome, so results_ shows how often the callback ran as well as
        // whether the dialogue ended well.
        runner_->StartDialogue([this](bool ok) { results_.push_back(ok); });
    }
    StoryPurse* purse_ = nullptr;
    RecordingView* view_ = nullptr;
    DialogueRunner* runner_ = nullptr;
    std::vector<bool> results_;
};

TEST_F(DialogueTest, ConditionFollowsTheQuery) {
    struct Case {
        int money;
        int choice;  // -1: none offered
        std::vector<std::string> shown;
        int moneyAfter;
    };
    // With 0 the query says no. With 25, choice 0 pays, leaving 25 - 10 = 15, and choice 1 leaves
    // the purse alone.
    const Case cases[] = {
        {0, -1, {"Elder: Story/Hello", "Elder: Story/Poor"}, 0},
        {25, 0, {"Elder: Story/Hello", "? Story/Buy Story/Leave", "Elder: Story/Thanks"}, 15},
        {25, 1, {"Elder: Story/Hello", "? Story/Buy Story/Leave"}, 25},
    };
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message: -1, 250 and 251.
        SCOPED_TRACE(c.money * 10 + c.choice);
        // The cases share one purse, view and runner, so what the last case left behind is reset
        // before the next start.
        purse_->money = c.money;
        view_->shown.clear();
        results_.clear();
        Start();
        // Leaves the greeting. The "if" node needs no answer, so the runner passes through it and
        // halts at the offer or at the poor line.
        runner_->Continue();
        if (c.choice >= 0) runner_->Choose(c.choice);
        // Closes the last line shown. After Leave the dialogue has already ended, so this call
        // must do nothing, and results_ still holds a single true.
        runner_->Continue();
        EXPECT_EQ(view_->shown, c.shown);
        EXPECT_EQ(purse_->money, c.moneyAfter);
        EXPECT_EQ(results_, std::vector<bool>{true});
        EXPECT_FALSE(runner_->isRunning());
    }
}

TEST_F(DialogueTest, StartWhileRunningAndStopWhileIdleAreIgnored) {
    // With nothing running there is no finish to report, so the callback stays silent.
    runner_->StopDialogue();
    EXPECT_TRUE(results_.empty());
    Start();
    Start();  // one press per zone: the second start changes nothing
    EXPECT_EQ(view_->shown.size(), 1u);
    EXPECT_EQ(runner_->currentNode(), "hello");
    runner_->StopDialogue();
    runner_->StopDialogue();
    // A stopped dialogue finishes with false, once; the second stop adds no result and does not
    // close the view again.
    EXPECT_EQ(results_, std::vector<bool>{false});
    EXPECT_EQ(view_->closed, 1);
    runner_->Continue();  // a late answer of the view
    EXPECT_EQ(view_->shown.size(), 1u);
}

TEST_F(DialogueTest, FailuresFinishFalse) {
    engine::LogCapture log;
    // The binding is missing: the query answers no.
    runner_->bindings.clear();
    // Without the binding the dialogue still runs: the query counts as no, the poor line follows,
    // and the graph reaches its end, so this run finishes true despite the logged error.
    Start();
    runner_->Continue();
    EXPECT_EQ(view_->shown.back(), "Elder: Story/Poor");
    runner_->Continue();
    EXPECT_TRUE(log.contains(LogLevel::Error, "needs a StoryPurse"));
    // No view in the scene: the graph ends at its first line.
    Lifecycle::DestroyImmediate(view_->gameObject());
    Start();
    EXPECT_FALSE(runner_->isRunning());
    // The first entry is the run without a binding, the second the run without a view.
    EXPECT_EQ(results_, (std::vector<bool>{true, false}));
}

TEST_F(DialogueTest, UnknownNamesAreReportedWithTheirPathAndDropped) {
    engine::LogCapture log;
    WriteData("dialogues/Broken.json", R"({"start": "a", "nodes": [
        {"id": "a", "kind": "sing", "next": "b"},
        {"id": "b", "kind": "if", "bind": "Purse", "type": "StoryPurse", "query": "IsRich", "yes": "c"},
        {"id": "c", "kind": "do", "bind": "Purse", "type": "NoSuchType", "method": "Pay"},
        {"id": "d", "kind": "say", "text": "x", "next": "zz"}]})");
    auto g = AssetStore::Load<DialogueGraph>("dialogues/Broken.json");
    ASSERT_TRUE(g);
    // Nodes a, b and c each name something unknown and are dropped, leaving only d.
    EXPECT_EQ(g->nodes.size(), 1u);
    // The start named a, which is gone, so it is emptied; d stays but loses its link to the
    // missing "zz".
    EXPECT_TRUE(g->start.empty());
    EXPECT_TRUE(g->Find("d")->next.empty());
    // Each message gives the file, the place inside it and the reason. The index is the position
    // in the file: d is still /nodes/3 although it is the only node kept.
    for (const char* line : {"dialogues/Broken.json: /nodes/0/kind: unknown node kind 'sing'",
                             "dialogues/Broken.json: /nodes/1/query: no query 'IsRich' on StoryPurse",
                             "dialogues/Broken.json: /nodes/2/type: unknown component type 'NoSuchType'",
                             "dialogues/Broken.json: /start: no node with the id 'a'",
                             "dialogues/Broken.json: /nodes/3/next: no node with the id 'zz'"})
        EXPECT_TRUE(log.contains(LogLevel::Error, line)) << line;
}

}  // namespace

namespace {
TEST_F(DialogueTest, FieldsOfTheWrongTypeDropTheirEntryWithItsPath) {
    engine::LogCapture log;
    // Here the nodes are an object where a list is needed. The asset still loads, but with no
    // nodes.
    WriteData("dialogues/Odd.json", R"({"start": 4, "nodes": {"a": 1}})");
    WriteData("dialogues/Odd2.json", R"({"start": "a", "nodes": [{"id": "a", "kind": "say", "text": ["x"]},
                                                                {"id": "b", "kind": "end"}]})");
    auto odd = AssetStore::Load<DialogueGraph>("dialogues/Odd.json");
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->nodes.empty());
    EXPECT_TRUE(log.contains(LogLevel::Error, "dialogues/Odd.json: /nodes: the nodes must be a list"));
    auto odd2 = AssetStore::Load<DialogueGraph>("dialogues/Odd2.json");
    ASSERT_TRUE(odd2);
    // One bad field costs the whole node a, and its neighbour b is kept.
    EXPECT_EQ(odd2->nodes.size(), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "dialogues/Odd2.json: /nodes/0: a node field has the wrong type"));

    WriteData("timelines/Odd.json", R"({"duration": "long", "tracks": [{"type": "call", "bind": "P", "clips": [{"time": 0, "method": 3}]},
                                                                      {"type": "show", "clips": {"start": 0}}]})");
    auto t = AssetStore::Load<Timeline>("timelines/Odd.json");
    ASSERT_TRUE(t);
    // A bad clip is dropped without its track, so tracks[0] still exists, only empty.
    EXPECT_TRUE(t->tracks[0].clips.empty());
    EXPECT_TRUE(log.contains(LogLevel::Error, "timelines/Odd.json: /tracks/0/clips/0: a clip field has the wrong type"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "timelines/Odd.json: /tracks/1/clips: the clips must be a list"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "timelines/Odd.json: /duration: the duration must be a number"));
    // A duration that is not a number leaves the value at 0, and the timeline still loads.
    EXPECT_DOUBLE_EQ(t->duration, 0);
}
}  // namespace
