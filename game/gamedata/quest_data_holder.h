#pragma once
// The quest book as stored in the save record: held quests in the order of acceptance.
#include <vector>

#include "game/framework/record_json.h"
#include "game/gamedata/quest.h"

struct QuestDataHolder {
    std::vector<Quest> quests;
    bool operator==(const QuestDataHolder&) const = default;
};
MIMIC_RECORD(QuestDataHolder, quests)
