#pragma once
// The quest book as stored in the save record: held quests in the order of acceptance. The book's
// operations (game/story/quest_data_holder.cpp) look quests up by questName, exactly and first
// match; accepting, pushing progress on a held quest and delivering save slot 0 at once, and every
// change is announced as Quest/Change (0) on the integer bus.
#include <string>
#include <vector>

#include "game/framework/record_json.h"
#include "game/gamedata/quest.h"

struct QuestDataHolder {
    std::vector<Quest> quests;

    // Accepts a quest: a new one waits with every counter at 0; a held repeatable one starts
    // again; a held one that is not repeatable stays as it is. Saves and announces in every case.
    void AddQuest(const QuestDefine& questDefine);
    // Adds count to the held quest's counters of that name that are still below their target;
    // once every counter is at its target the quest is deliverable. Null when not held.
    Quest* PushProgress(const QuestDefine& questDefine, const std::string& name, int count);
    Quest* PushProgress(const QuestDefine& questDefine, const QuestCondition& questCondition);
    // Completes a deliverable quest and pays its reward; false otherwise.
    bool Deliver(const QuestDefine& questDefine);
    bool CheckState(const QuestDefine& questDefine, QuestState state);
    bool HasQuest(const QuestDefine& questDefine);
    bool HasZeroQuestCondition(const QuestDefine& questDefine, const std::string& conditionName);
    // Copies of the held quests in that state, in book order.
    std::vector<Quest> GetAllStateQuest(QuestState state);
    // Pays the held quest's stored reward and saves slot 0.
    void GiveRewards(const QuestDefine& questDefine);
    void GiveRewards(const Quest& quest);
    void RemoveQuest(const QuestDefine& questDefine);
    void Clear();

    bool operator==(const QuestDataHolder&) const = default;

private:
    // The held quest, its counters first brought in line with its own definition.
    Quest* Find(const QuestDefine& questDefine);
};
MIMIC_RECORD(QuestDataHolder, quests)
