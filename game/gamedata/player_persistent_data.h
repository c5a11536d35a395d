#pragma once
// The player's lasting data. Money is a 32-bit count changed by rewards and costs; it may go below
// 0 but saturates at the ends of its range instead of wrapping round.
#include <vector>

#include "game/framework/record_json.h"

namespace GameData::Persistent {

struct PlayerPersistentData {
    int money = 0;
    std::vector<int> skills;
    std::vector<int> decorations;

    void AddMoney(int amount);
    // Takes the absolute value of amount away.
    void UseMoney(int amount);
    bool HasMoney(int amount) const { return money >= amount; }
    bool operator==(const PlayerPersistentData&) const = default;
};
MIMIC_RECORD(PlayerPersistentData, money, skills, decorations)

}  // namespace GameData::Persistent
