/*
 * Changes the balance in 64-bit arithmetic and clamps the result back to int: 2147483600 plus 100
 * gives 2147483647.
 */
#include "game/gamedata/player_persistent_data.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace GameData::Persistent {
namespace {
int Saturate(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void PlayerPersistentData::AddMoney(int amount) { money = Saturate(std::int64_t{money} + amount); }

void PlayerPersistentData::UseMoney(int amount) {
    // Widened before negating, because the lowest int has no positive int counterpart. An amount
    // of -30 costs 30.
    std::int64_t cost = amount < 0 ? -std::int64_t{amount} : std::int64_t{amount};
    money = Saturate(std::int64_t{money} - cost);
}

}  // namespace GameData::Persistent
