#pragma once
// The hero's data holder: also keeps the hero's extra numbers and drops the run cache on request
// (entries for event lists).
#include "game/actors/core/state_data_holder.h"

namespace Core {

class PlayerDataHolder : public StateDataHolder {
public:
    const StateData::PlayerStateData* PlayerData() const { return _hasPlayerData ? &_playerData : nullptr; }

    void ClearCache();
    // Drops the run cache after `delay` seconds of game time.
    void ClearCacheDelay(float delay);

protected:
    void OnFirstStart() override;

private:
    StateData::PlayerStateData _playerData;
    bool _hasPlayerData = false;
};

}  // namespace Core
