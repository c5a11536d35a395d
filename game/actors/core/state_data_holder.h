#pragma once
// Holds an actor's run-time numbers: a deep copy of its data asset's record, made when the holder
// first starts unless a spawner made it before (Initialize).
#include <memory>

#include "engine/core/component.h"
#include "game/actors/core/i_core_component.h"
#include "game/actors/core/state_data_define.h"

namespace Core {

class StateDataHolder : public engine::Component, public ICoreComponent {
public:
    std::shared_ptr<StateData::StateDataDefine> defaultStateData;
    bool isInitialized = false;

    virtual StateData::BaseStateData& BaseData() { return _baseData; }

    // BaseData becomes a deep copy of the data asset's record. Without an asset: an error line
    // naming the actor, and the record's defaults.
    void Initialize();
    // HP += hp, kept within 0 and the run cache's maxHp (which every actor shares as its cap).
    void AddHP(int hp);

    void Start() override;

protected:
    virtual void SetBaseData(const StateData::BaseStateData& data) { _baseData = data; }
    // "When first started".
    virtual void OnFirstStart();

private:
    StateData::BaseStateData _baseData;
};

}  // namespace Core
