#pragma once
// A held quest: the definition it was accepted with (stored in full), one progress counter per
// target of that definition at the same position and with the same name, and its state.
#include <vector>

#include "game/framework/record_json.h"
#include "game/gamedata/quest_condition.h"
#include "game/gamedata/quest_define.h"
#include "game/gamedata/quest_state.h"

struct Quest {
    QuestDefine questDefine;
    std::vector<QuestCondition> conditions;
    QuestState state = QuestState::Wait;

    Quest() = default;
    // Accepted now: waiting, every counter at 0.
    explicit Quest(const QuestDefine& definition);
    bool operator==(const Quest&) const = default;
};
MIMIC_RECORD(Quest, questDefine, conditions, state)
