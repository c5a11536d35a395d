#pragma once
// A named count: a target in a quest's definition, a progress counter in a held quest.
#include <string>

#include "game/framework/record_json.h"

struct QuestCondition {
    std::string name;
    int count = 0;
    bool operator==(const QuestCondition&) const = default;
};
MIMIC_RECORD(QuestCondition, name, count)
