#pragma once
// A quest's definition as a data asset (data/quests/<Name>.json):
//   {"type": "QuestSO", "fields": {"questDefine": {"questName": "SlimeHunt", ...}}}
#include "engine/assets/data_asset.h"
#include "game/gamedata/quest_define.h"

class QuestSO : public engine::DataAsset {
public:
    QuestDefine questDefine;
};
