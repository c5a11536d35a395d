#pragma once
// The save record (data.dat). Keys are the field names, in this order.
#include <string>
#include <vector>

#include "game/framework/entry.h"
#include "game/framework/record_json.h"
#include "game/gamedata/player_persistent_data.h"
#include "game/gamedata/quest_data_holder.h"

namespace GameData::Persistent {

struct PersistentData {
    PlayerPersistentData playerData;
    std::vector<BaseTool::Entry> keyValueData;  // world flags: scene-unique name -> variant index
    std::string lastUpdate;                     // "yyyy/MM/dd hh:mm:ss", 12-hour clock, no AM/PM
    QuestDataHolder questDataHolder;
    std::string toPosName;  // spawn point for the next scene; empty: the scene's default
    int deadCount = 0;
    std::vector<BaseTool::Entry> storyEnd{{"End1", "0"}, {"End2", "0"}};  // "1" once reached

    bool operator==(const PersistentData&) const = default;
};
MIMIC_RECORD(PersistentData, playerData, keyValueData, lastUpdate, questDataHolder, toPosName, deadCount, storyEnd)

}  // namespace GameData::Persistent
