#pragma once
// Where a held quest stands; stored as its integer.
enum class QuestState : int {
    Wait = 0,         // accepted, counters not all at target
    Deliverable = 1,  // every counter at or above its target
    Completed = 2,    // delivered and paid
};
constexpr bool IsRecordEnumValue(QuestState s) { return s >= QuestState::Wait && s <= QuestState::Completed; }
