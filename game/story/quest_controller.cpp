/*
 * Lets event lists and dialogue graphs change or query one quest of the current save record. Each
 * operation first asks Book() for the quest book; a null answer means there is no quest asset, so
 * the caller skips its work or answers false. Otherwise the book gets the asset's definition and
 * finds the quest by its name.
 */
#include "game/story/quest_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "game/gamedata/persist_manager.h"

using GameData::Persistent::PersistManager;

// A non-null result also proves that questSO is set, which is why callers dereference it
// unchecked. The pointer leads into the persist manager's game data, so use it at once and do not
// store it.
QuestDataHolder* QuestController::Book() {
    if (!questSO) {
        engine::Log::Warning(gameObject()->path() + ": the quest controller has no quest asset; nothing happens");
        return nullptr;
    }
    return &PersistManager::instance().gameData.questDataHolder;
}

void QuestController::AddQuest() {
    if (QuestDataHolder* book = Book()) book->AddQuest(questSO->questDefine);
}

void QuestController::PushOneProgress(const std::string& conditionName) {
    if (QuestDataHolder* book = Book()) book->PushProgress(questSO->questDefine, conditionName, 1);
}

// With one condition at 2 of 3, the push makes 3, the quest becomes Deliverable and is paid. At 1
// of 3 a waiting quest only moves to 2, and the book refuses the delivery.
void QuestController::PushAndDeliver(const std::string& conditionName) {
    PushOneProgress(conditionName);
    Deliver();
}

void QuestController::Deliver() {
    if (QuestDataHolder* book = Book()) book->Deliver(questSO->questDefine);
}

bool QuestController::CheckHasStateTask(QuestState state) {
    QuestDataHolder* book = Book();
    return book && book->CheckState(questSO->questDefine, state);
}

bool QuestController::CheckHasDeliverableTask() { return CheckHasStateTask(QuestState::Deliverable); }
bool QuestController::CheckHasCompleteTask() { return CheckHasStateTask(QuestState::Completed); }
bool QuestController::CheckHasWaitTask() { return CheckHasStateTask(QuestState::Wait); }

// True in whatever state the quest is, completed included, because delivery leaves it in the book.
bool QuestController::CheckHasTask() {
    QuestDataHolder* book = Book();
    return book && book->HasQuest(questSO->questDefine);
}

bool QuestController::CheckHasZeroCondition(const std::string& conditionName) {
    QuestDataHolder* book = Book();
    return book && book->HasZeroQuestCondition(questSO->questDefine, conditionName);
}

MIMIC_REGISTER(QuestSO) { type.field("questDefine", &QuestSO::questDefine); }

MIMIC_REGISTER(QuestController) {
    type.field("questSO", &QuestController::questSO)
        .method("AddQuest", &QuestController::AddQuest)
        .method("PushOneProgress", &QuestController::PushOneProgress)
        .method("PushAndDeliver", &QuestController::PushAndDeliver)
        .method("Deliver", &QuestController::Deliver)
        .query("CheckHasStateTask", &QuestController::CheckHasStateTask)
        .query("CheckHasDeliverableTask", &QuestController::CheckHasDeliverableTask)
        .query("CheckHasCompleteTask", &QuestController::CheckHasCompleteTask)
        .query("CheckHasWaitTask", &QuestController::CheckHasWaitTask)
        .query("CheckHasTask", &QuestController::CheckHasTask)
        .query("CheckHasZeroCondition", &QuestController::CheckHasZeroCondition);
}
