#pragma once
// The run cache: the hero's growing numbers for one run, in memory only.
#include <memory>
#include <vector>

namespace GameData::Cache {

struct ImitateData;

struct PlayCache {
    int maxHp = 30;
    int hp = 30;
    int level = 1;
    int experience = 0;
    int damage = 0;
    float coolTime = 0;
    int recoverHpRate = 0;
    int criticalRate = 5;
    int criticalDamage = 30;
    int tempMoney = 0;
    std::vector<int> skills;
    std::vector<int> decorations;
    int clearLevelCount = 0;
    std::shared_ptr<ImitateData> imitateData;
    std::shared_ptr<ImitateData> originImitateData;
    bool isImitated = false;
};

}  // namespace GameData::Cache
