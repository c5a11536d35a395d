/*
 * Extends the base holder's first start with the hero's record and clears the shared run cache, at
 * once or from a routine.
 */
#include "game/actors/core/player_data_holder.h"

#include "engine/reflect/registry.h"
#include "engine/routine/routine.h"
#include "game/actors/combat/play_cache_manage.h"

namespace Core {
namespace {
// Takes the delay by value and uses nothing of the holder.
engine::Routine ClearAfter(float delay) {
    co_await engine::WaitForSeconds{delay};
    GameData::Cache::PlayCacheManage::ClearCache();
}
}  // namespace

void PlayerDataHolder::OnFirstStart() {
    StateDataHolder::OnFirstStart();
    // The cast gives null for a missing asset or a plain StateDataDefine; PlayerData() then
    // answers null.
    auto* define = dynamic_cast<const StateData::PlayerDataDefine*>(defaultStateData.get());
    _hasPlayerData = define != nullptr;
    _playerData = define ? define->PlayerData : StateData::PlayerStateData{};
}

void PlayerDataHolder::ClearCache() { GameData::Cache::PlayCacheManage::ClearCache(); }

void PlayerDataHolder::ClearCacheDelay(float delay) { StartRoutine(ClearAfter(delay)); }

MIMIC_REGISTER(PlayerDataHolder) {
    type.base<StateDataHolder>()
        .method("ClearCache", &PlayerDataHolder::ClearCache)
        .method("ClearCacheDelay", &PlayerDataHolder::ClearCacheDelay);
}

}  // namespace Core
