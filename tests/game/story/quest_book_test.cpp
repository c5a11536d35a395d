/*
 * Checks the quest book: accepting, pushing progress, delivering, removing, and repairing stored
 * counters. Most tests call QuestDataHolder directly and compare its answer, the money, the number
 * of saves and the number of change messages. Others go through QuestController, which works on
 * the book of the current record, or load a stored record from the test folder. Quests move from
 * Wait to Deliverable when their counters reach the targets, and to Completed when delivered. The
 * last two tests cover the timeline clip and the quests shipped as assets.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/reflect/registry.h"
#include "game/framework/msg_core.h"
#include "game/gamedata/persist_manager.h"
#include "game/story/push_quest_progress_asset.h"
#include "game/story/quest_controller.h"
#include "tests/game/support/persistent_folder_fixture.h"

using GameData::Persistent::PersistManager;
using MsgFramework::MsgCore;
using MsgFramework::MsgEvent;
using MsgFramework::MsgTopic;

namespace {

// The name is fixed, so definitions made here stand for the same quest even when their conditions
// or reward differ. A test that needs a second quest has to change questName.
QuestDefine Define(std::vector<QuestCondition> targets, int reward = 50, bool repeatable = false) {
    return {"Trial", "Quest/Trial", std::move(targets), reward, repeatable};
}

// Builds a held quest in a given state without going through the book, so nothing is saved, sent
// or checked, and counters beyond their targets are possible.
Quest Held(const QuestDefine& d, std::vector<QuestCondition> counters, QuestState state) {
    Quest q(d);
    q.conditions = std::move(counters);
    q.state = state;
    return q;
}

class QuestBookTest : public testsupport::PersistentFolderTest {
protected:
    void SetUp() override {
        PersistentFolderTest::SetUp();
        // The listeners are static, so those left by other tests are dropped before this one
        // counts messages.
        MsgCore<int>::ClearForTests();
        // Every save (and load) asks for the scene's participants once.
        PersistManager::participantFinder = [this] {
            ++saves;
            return std::vector<GameData::Persistent::IPersistentData*>{};
        };
        MsgCore<int>::Listen(MsgTopic::Quest, MsgEvent::Change, this, 1, [this](const int& v) {
            EXPECT_EQ(v, 0);
            ++messages;
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be removed before the fixture is
        // destroyed.
        MsgCore<int>::ClearForTests();
        PersistentFolderTest::TearDown();
    }
    QuestDataHolder& book() { return PersistManager::instance().gameData.questDataHolder; }
    int money() { return PersistManager::instance().gameData.playerData.money; }
    int saves = 0, messages = 0;
};

// One operation on a prepared book. paid, saves and messages are what that operation alone adds;
// an empty counters list goes with a quest that is not held.
struct BookCase {
    const char* name;
    QuestDefine define;
    std::vector<Quest> before;
    std::function<bool(QuestDataHolder&, const QuestDefine&)> act;  // the operation; its answer
    bool answer;
    std::vector<QuestCondition> counters;  // of the held quest afterwards
    QuestState state;
    int paid, saves, messages;
};

TEST_F(QuestBookTest, OperationsFollowTheBook) {
    const QuestDefine ab = Define({{"a", 3}, {"b", 1}});
    const QuestDefine one = Define({{"Slime", 1}});
    const QuestDefine again = Define({{"Slime", 2}}, 30, true);
    // Accepting has no answer of its own, so the comma gives true. A held quest that cannot be
    // repeated is left as it is but is still saved and announced, while a completed repeatable one
    // goes back to 0 and Wait.
    auto add = [](QuestDataHolder& b, const QuestDefine& d) { return b.AddQuest(d), true; };
    // The answer tells whether the quest was held. Counts are not cut at the target: 2 + 5 gives 7
    // for a target of 3. A counter that has already reached its target no longer moves, so 7 + 1
    // stays 7. The state is worked out again even when no counter has the name, which is how the
    // "zz" row goes from Wait to Deliverable.
    auto push = [](const char* n, int c) {
        return [n, c](QuestDataHolder& b, const QuestDefine& d) { return b.PushProgress(d, n, c) != nullptr; };
    };
    // Only a quest in the Deliverable state pays and becomes Completed; otherwise the answer is
    // false and nothing is saved or sent.
    auto deliver = [](QuestDataHolder& b, const QuestDefine& d) { return b.Deliver(d); };
    const BookCase cases[] = {
        {"accept a new quest", one, {}, add, true, {{"Slime", 0}}, QuestState::Wait, 0, 1, 1},
        {"accept a held quest that is not repeatable", one, {Held(one, {{"Slime", 1}}, QuestState::Deliverable)}, add,
         true, {{"Slime", 1}}, QuestState::Deliverable, 0, 1, 1},
        {"accept a completed repeatable quest", again, {Held(again, {{"Slime", 2}}, QuestState::Completed)}, add, true,
         {{"Slime", 0}}, QuestState::Wait, 0, 1, 1},
        {"push past the target", ab, {Held(ab, {{"a", 2}, {"b", 1}}, QuestState::Wait)}, push("a", 5), true,
         {{"a", 7}, {"b", 1}}, QuestState::Deliverable, 0, 1, 1},
        {"push a counter already at target", ab, {Held(ab, {{"a", 7}, {"b", 1}}, QuestState::Deliverable)}, push("a", 1),
         true, {{"a", 7}, {"b", 1}}, QuestState::Deliverable, 0, 1, 1},
        {"push a name of no counter", ab, {Held(ab, {{"a", 3}, {"b", 1}}, QuestState::Wait)}, push("zz", 1), true,
         {{"a", 3}, {"b", 1}}, QuestState::Deliverable, 0, 1, 1},
        {"push on a quest that is not held", ab, {}, push("a", 1), false, {}, QuestState::Wait, 0, 0, 0},
        // Kept as the game has always done: a completed quest can be pushed back, and paid again.
        {"push on a completed quest", one, {Held(one, {{"Slime", 1}}, QuestState::Completed)}, push("Slime", 1), true,
         {{"Slime", 1}}, QuestState::Deliverable, 0, 1, 1},
        {"deliver a waiting quest", one, {Held(one, {{"Slime", 0}}, QuestState::Wait)}, deliver, false, {{"Slime", 0}},
         QuestState::Wait, 0, 0, 0},
        {"deliver a deliverable quest", one, {Held(one, {{"Slime", 1}}, QuestState::Deliverable)}, deliver, true,
         {{"Slime", 1}}, QuestState::Completed, 50, 1, 1},
        {"deliver a quest that is not held", one, {}, deliver, false, {}, QuestState::Wait, 0, 0, 0},
    };
    for (const BookCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole book is replaced for each row, but the money is carried over from row to row,
        // so it is compared as a difference.
        book().quests = c.before;
        const int moneyBefore = money();
        saves = messages = 0;
        EXPECT_EQ(c.act(book(), c.define), c.answer);
        EXPECT_EQ(money() - moneyBefore, c.paid);
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(messages, c.messages);
        // A refused operation on an empty book must not create an entry, and there is no held
        // quest to compare further.
        if (c.counters.empty() && c.before.empty() && !c.answer) {
            EXPECT_TRUE(book().quests.empty());
            continue;
        }
        ASSERT_EQ(book().quests.size(), 1u);
        EXPECT_EQ(book().quests[0].conditions, c.counters);
        EXPECT_EQ(book().quests[0].state, c.state);
    }
}

TEST_F(QuestBookTest, ListsRemovalAndClearing) {
    EXPECT_TRUE(book().GetAllStateQuest(QuestState::Wait).empty());
    QuestDefine first = Define({{"a", 1}}), second = Define({{"a", 1}});
    // Both definitions have the same conditions, so the name alone keeps the two quests apart.
    second.questName = "Other";
    book().quests = {Held(first, {{"a", 0}}, QuestState::Wait), Held(second, {{"a", 1}}, QuestState::Deliverable)};
    ASSERT_EQ(book().GetAllStateQuest(QuestState::Deliverable).size(), 1u);
    EXPECT_EQ(book().GetAllStateQuest(QuestState::Deliverable)[0].questDefine.questName, "Other");
    // Only the quest whose counter "a" stands at 0 matches; the second has the same condition with
    // a count of 1.
    EXPECT_TRUE(book().HasZeroQuestCondition(first, "a"));
    EXPECT_FALSE(book().HasZeroQuestCondition(second, "a"));
    book().RemoveQuest(first);
    book().RemoveQuest(first);  // not held any more: nothing
    EXPECT_EQ(messages, 1);
    book().Clear();
    EXPECT_EQ(messages, 2);
    EXPECT_TRUE(book().quests.empty());
    EXPECT_EQ(saves, 0) << "removing and clearing are not saved";
}

TEST_F(QuestBookTest, ControllerWorksOnTheCurrentRecordAndItsQuestAsset) {
    // Made with plain new, so the test owns the object and deletes it at the end.
    auto* go = new engine::GameObject("Giver");
    auto* controller = go->AddComponent<QuestController>();
    controller->questSO = std::make_shared<QuestSO>();
    controller->questSO->questDefine = Define({{"ArenaWin", 1}});

    controller->AddQuest();
    ASSERT_TRUE(controller->CheckHasWaitTask());
    // A load replaces the record: the controller finds the new book.
    PersistManager::instance().Load();
    EXPECT_TRUE(controller->CheckHasWaitTask());
    bool zero = false;
    // The query is called by name through the reflection registry, with its argument wrapped in an
    // Arg and its result written to the bool.
    ASSERT_TRUE(engine::CallQueryByName(controller, "CheckHasZeroCondition", engine::Arg::String("ArenaWin"), &zero));
    EXPECT_TRUE(zero);
    // Loading also calls the participant finder and so raises saves; both counts start again here.
    saves = messages = 0;
    controller->PushAndDeliver("ArenaWin");
    EXPECT_TRUE(controller->CheckHasCompleteTask());
    EXPECT_EQ(money(), 50);
    // The push and the delivery each save and announce once, which makes two of each.
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(messages, 2);
    bool state = false;
    // 2 is the number of the Completed state, which the quest has just reached.
    ASSERT_TRUE(engine::CallQueryByName(controller, "CheckHasStateTask", engine::Arg::Int(2), &state));
    EXPECT_TRUE(state);

    engine::LogCapture log;
    // Without a quest asset the controller only warns: queries answer false, and nothing is saved
    // or sent.
    controller->questSO = nullptr;
    saves = messages = 0;
    controller->AddQuest();
    controller->PushAndDeliver("ArenaWin");
    EXPECT_FALSE(controller->CheckHasTask());
    EXPECT_EQ(saves + messages, 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no quest asset"));
    delete go;
}

TEST_F(QuestBookTest, StoredCountersThatDoNotMatchTheirDefinitionAreRebuilt) {
    // The definition wants "a" and "b", but the stored counters are "b" and "x". The rebuilt list
    // follows the definition: "a" starts at 0, "b" keeps its stored 1, and "x" with its 9 is
    // dropped.
    testsupport::WriteText(folder / "saveData" / "0" / "data.dat", R"({"questDataHolder": {"quests": [
        {"questDefine": {"questName": "Trial", "conditions": [{"name": "a", "count": 3}, {"name": "b", "count": 1}], "reward": 5},
         "conditions": [{"name": "b", "count": 1}, {"name": "x", "count": 9}], "state": 0}]}})");
    ASSERT_TRUE(PersistManager::instance().Load());
    // The capture opens after the load, so the warning shows that the repair happens when progress
    // is pushed.
    engine::LogCapture log;
    // The definition passed in has no conditions and another reward; the name "Trial" is enough to
    // find the quest. Its stored definition sets the counters, so "a" goes from 0 to 3 and both
    // targets are met.
    Quest* q = book().PushProgress(Define({}), "a", 3);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->conditions, (std::vector<QuestCondition>{{"a", 3}, {"b", 1}}));
    EXPECT_EQ(q->state, QuestState::Deliverable);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "rebuilt them by position and name"));
}

TEST(PushQuestProgressClip, HandsItsDefinitionToABehaviourThatDoesNothing) {
    PushQuestProgressAsset clip;
    clip.questDefine = Define({{"a", 1}});
    // Set to 4 to show that the clip's progress is not handed on: the behaviour still holds 1.
    clip.progress = 4;
    auto behaviour = clip.CreatePlayable(nullptr);
    auto* push = dynamic_cast<PushQuestProgressBeviour*>(behaviour.get());
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->questDefine, clip.questDefine);
    EXPECT_EQ(push->progress, 1);
}

}  // namespace

namespace {
TEST(ShippedQuests, ArenaTrialAndSlimeHunt) {
    // The data folder is global, so it is put back at the end. The cache is cleared after each
    // change of folder, so that an asset loaded from one is not served for the other.
    auto previous = engine::Paths::DataDir();
    engine::Paths::SetDataDir(MIMIC_ASSETS_DIR);
    engine::AssetStore::ClearCache();
    struct Case {
        const char* path;
        const char* condition;
        int count, reward;
        bool repeatable;
    };
    for (const Case& c : {Case{"data/quests/ArenaTrial.json", "ArenaWin", 1, 50, false},
                          Case{"data/quests/SlimeHunt.json", "Slime", 5, 30, true}}) {
        SCOPED_TRACE(c.path);
        auto quest = engine::AssetStore::Load<QuestSO>(c.path);
        ASSERT_TRUE(quest);
        const QuestDefine& d = quest->questDefine;
        EXPECT_EQ(d.description, "Quest/" + d.questName);
        EXPECT_EQ(d.conditions, (std::vector<QuestCondition>{{c.condition, c.count}}));
        EXPECT_EQ(d.reward, c.reward);
        EXPECT_EQ(d.repeatable, c.repeatable);
    }
    engine::AssetStore::ClearCache();
    engine::Paths::SetDataDir(previous);
}
}  // namespace
