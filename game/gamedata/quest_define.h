#pragma once
// A quest's definition; questName is its identity, description a path into the text tables.
#include <string>
#include <vector>

#include "game/framework/record_json.h"
#include "game/gamedata/quest_condition.h"

struct QuestDefine {
    std::string questName;
    std::string description;
    std::vector<QuestCondition> conditions;  // the targets
    int reward = 0;                          // money paid on delivery
    bool repeatable = false;                 // accepting again restarts it
    bool operator==(const QuestDefine&) const = default;
};
MIMIC_RECORD(QuestDefine, questName, description, conditions, reward, repeatable)
