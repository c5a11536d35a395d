/*
 * Keeps the save record's list of quests, each identified by its questName alone. Find also mends
 * a quest's counters, so that conditions[i] pairs with target i of the quest's own definition, and
 * PushProgress depends on that pairing. Reaching the targets makes a quest Deliverable, and
 * Deliver makes it Completed and pays it. These changes end with a quest message to listeners, and
 * adding, progress and payment also save the game.
 */
#include "game/gamedata/quest_data_holder.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/framework/msg_core.h"
#include "game/gamedata/persist_manager.h"

namespace {

using GameData::Persistent::PersistManager;

// The payload is 0 for each change, so listeners can't tell from it which quest changed.
void Announce() { MsgFramework::MsgCore<int>::Invoke(MsgFramework::MsgTopic::Quest, MsgFramework::MsgEvent::Change, 0); }

// A quest read from an edited save may hold counters that do not match its own definition. They
// are rebuilt one per target, in the target's order and with its name, keeping the count of the
// stored counter of that name (the one at the same position first).
void MendCounters(Quest& quest) {
    const std::vector<QuestCondition>& targets = quest.questDefine.conditions;
    bool matches = quest.conditions.size() == targets.size();
    for (std::size_t i = 0; matches && i < targets.size(); ++i) matches = quest.conditions[i].name == targets[i].name;
    if (matches) return;
    std::vector<QuestCondition> stored = std::move(quest.conditions);
    // Keeps one stored counter from serving two targets of the same name: targets Slime, Slime
    // with a single stored Slime at 3 become 3 and 0.
    std::vector<bool> used(stored.size(), false);
    quest.conditions.clear();
    // Targets Slime, Bat with stored Bat 2, Wolf 5 give Slime 0 and Bat 2; Wolf has no target and
    // is dropped.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        QuestCondition counter{targets[i].name, 0};
        // The size stands for "not found", and the search below stops as soon as the value
        // changes.
        std::size_t from = stored.size();
        if (i < stored.size() && !used[i] && stored[i].name == targets[i].name) {
            from = i;
        } else {
            for (std::size_t k = 0; k < stored.size() && from == stored.size(); ++k)
                if (!used[k] && stored[k].name == targets[i].name) from = k;
        }
        if (from < stored.size()) {
            used[from] = true;
            counter.count = stored[from].count;
        }
        quest.conditions.push_back(std::move(counter));
    }
    engine::Log::Warning("Quest '" + quest.questDefine.questName +
                         "' in the save record has counters that do not match its targets; rebuilt them by position and name");
}

}  // namespace

// The result points into the quests vector, so adding or removing a quest can invalidate it.
Quest* QuestDataHolder::Find(const QuestDefine& questDefine) {
    auto it = std::find_if(quests.begin(), quests.end(),
                           [&](const Quest& q) { return q.questDefine.questName == questDefine.questName; });
    if (it == quests.end()) return nullptr;
    MendCounters(*it);
    return &*it;
}

// A repeatable quest that is already held starts over in Wait with its counters at 0, even halfway
// through; one that isn't repeatable stays as it is. The held definition decides this, not the
// argument.
void QuestDataHolder::AddQuest(const QuestDefine& questDefine) {
    if (Quest* held = Find(questDefine)) {
        if (held->questDefine.repeatable) {
            for (QuestCondition& c : held->conditions) c.count = 0;
            held->state = QuestState::Wait;
        }
    } else {
        quests.emplace_back(questDefine);
    }
    PersistManager::instance().Save();
    Announce();
}

Quest* QuestDataHolder::PushProgress(const QuestDefine& questDefine, const std::string& name, int count) {
    Quest* quest = Find(questDefine);
    if (!quest) return nullptr;
    // Targets come from the held definition, not the argument, because the counters were lined up
    // with that one.
    const std::vector<QuestCondition>& targets = quest->questDefine.conditions;
    bool all = true;
    for (std::size_t i = 0; i < quest->conditions.size(); ++i) {
        QuestCondition& counter = quest->conditions[i];
        // Only a counter still below its target takes more, but the last push may overshoot: 2 of
        // 3 plus 5 gives 7. A quest without conditions keeps `all` true, so any push makes it
        // Deliverable.
        if (counter.name == name && counter.count < targets[i].count) counter.count += count;
        all = all && counter.count >= targets[i].count;
    }
    // Also a completed quest: it can be delivered, and paid, again.
    if (all) quest->state = QuestState::Deliverable;
    PersistManager::instance().Save();
    Announce();
    // The save and the listeners leave the book as it is, but look the quest up again in case.
    return Find(questDefine);
}

Quest* QuestDataHolder::PushProgress(const QuestDefine& questDefine, const QuestCondition& questCondition) {
    return PushProgress(questDefine, questCondition.name, questCondition.count);
}

bool QuestDataHolder::Deliver(const QuestDefine& questDefine) {
    Quest* quest = Find(questDefine);
    if (!quest || quest->state != QuestState::Deliverable) return false;
    // Set before the payment because GiveRewards saves, so the record holds the new state together
    // with the money.
    quest->state = QuestState::Completed;
    GiveRewards(*quest);
    Announce();
    return true;
}

bool QuestDataHolder::CheckState(const QuestDefine& questDefine, QuestState state) {
    const Quest* quest = Find(questDefine);
    return quest && quest->state == state;
}

bool QuestDataHolder::HasQuest(const QuestDefine& questDefine) { return Find(questDefine) != nullptr; }

bool QuestDataHolder::HasZeroQuestCondition(const QuestDefine& questDefine, const std::string& conditionName) {
    const Quest* quest = Find(questDefine);
    if (!quest) return false;
    return std::any_of(quest->conditions.begin(), quest->conditions.end(),
                       [&](const QuestCondition& c) { return c.name == conditionName && c.count == 0; });
}

// Returns copies, so changing them doesn't touch the book. The loop bypasses Find and therefore
// mends each quest itself.
std::vector<Quest> QuestDataHolder::GetAllStateQuest(QuestState state) {
    std::vector<Quest> out;
    for (Quest& q : quests) {
        MendCounters(q);
        if (q.state == state) out.push_back(q);
    }
    return out;
}

// Pays without checking or changing the state; that check belongs to Deliver.
void QuestDataHolder::GiveRewards(const QuestDefine& questDefine) {
    if (const Quest* quest = Find(questDefine)) GiveRewards(*quest);
}

void QuestDataHolder::GiveRewards(const Quest& quest) {
    PersistManager& manager = PersistManager::instance();
    manager.gameData.playerData.AddMoney(quest.questDefine.reward);
    manager.Save();
}

// Erasing moves the later quests, so pointers from Find no longer hold. Neither this nor Clear
// saves; that is left to the caller.
void QuestDataHolder::RemoveQuest(const QuestDefine& questDefine) {
    auto it = std::find_if(quests.begin(), quests.end(),
                           [&](const Quest& q) { return q.questDefine.questName == questDefine.questName; });
    if (it == quests.end()) return;
    quests.erase(it);
    Announce();
}

void QuestDataHolder::Clear() {
    quests.clear();
    Announce();
}
