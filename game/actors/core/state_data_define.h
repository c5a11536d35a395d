#pragma once
// Data assets with an actor's numbers (data/state/<Name>.json):
//   {"type": "StateDataDefine", "fields": {"BaseData": {"HP": 20, "maxHP": 20, "moveVelocity": 2}}}
// PlayerDataDefine adds "PlayerData" with the hero's extra numbers.
#include "engine/assets/data_asset.h"
#include "game/actors/core/base_state_data.h"

namespace Core::StateData {

class StateDataDefine : public engine::DataAsset {
public:
    virtual const BaseStateData& BaseData() const { return _baseData; }

    BaseStateData _baseData;

protected:
    virtual void SetBaseData(const BaseStateData& data) { _baseData = data; }
};

class PlayerDataDefine : public StateDataDefine {
public:
    PlayerStateData PlayerData;
};

}  // namespace Core::StateData
