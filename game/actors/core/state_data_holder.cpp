/*
 * Fills the actor's working record from its asset, once at first start, and changes health within
 * limits.
 */
#include "game/actors/core/state_data_holder.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/framework/class_util.h"

namespace Core {

void StateDataHolder::Initialize() {
    if (defaultStateData) {
        SetBaseData(Util::ClassUtil::DeepCopy(defaultStateData->BaseData()));
    } else {
        engine::Log::Error(gameObject()->path() + ": StateDataHolder has no readable defaultStateData; the default numbers are used");
        SetBaseData(StateData::BaseStateData{});
    }
    isInitialized = true;
}

void StateDataHolder::AddHP(int hp) {
    StateData::BaseStateData& data = BaseData();
    // The wider type keeps the sum from overflowing before it is limited. With HP 90, a gain of 20
    // and a cap of 100, the result is 100; a negative cap counts as 0.
    long long value = static_cast<long long>(data.HP) + hp;
    const int cap = GameData::Cache::PlayCacheManage::Cache().maxHp;
    if (value < 0) value = 0;
    if (value > cap) value = std::max(0, cap);
    data.HP = static_cast<int>(value);
}

void StateDataHolder::Start() { OnFirstStart(); }

void StateDataHolder::OnFirstStart() {
    // A second Initialize would overwrite numbers changed since a spawner's call.
    if (!isInitialized) Initialize();
}

MIMIC_REGISTER(StateDataHolder) {
    type.field("defaultStateData", &StateDataHolder::defaultStateData).method("AddHP", &StateDataHolder::AddHP);
}

}  // namespace Core
