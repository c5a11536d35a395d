#pragma once
// The quest book's face for event lists and dialogue graphs: each operation works on the
// definition of `questSO` in the current save record's book (looked up at each call). Queries by
// name: CheckHasStateTask(state), CheckHasDeliverableTask, CheckHasCompleteTask, CheckHasWaitTask,
// CheckHasTask, CheckHasZeroCondition(name). Without a `questSO` every operation does nothing
// (queries answer no), with a warning.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "game/gamedata/quest_state.h"
#include "game/story/quest_so.h"

struct QuestDataHolder;

class QuestController : public engine::Component {
public:
    std::shared_ptr<QuestSO> questSO;

    void AddQuest();
    void PushOneProgress(const std::string& conditionName);
    void PushAndDeliver(const std::string& conditionName);
    void Deliver();
    bool CheckHasStateTask(QuestState state);
    bool CheckHasDeliverableTask();
    bool CheckHasCompleteTask();
    bool CheckHasWaitTask();
    bool CheckHasTask();
    bool CheckHasZeroCondition(const std::string& conditionName);

private:
    // The current book, or null (with a warning) when there is no quest asset.
    QuestDataHolder* Book();
};
