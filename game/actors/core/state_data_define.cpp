/*
 * Registers both asset types; the member _baseData goes by the name BaseData, which
 * PlayerDataDefine takes over from its base.
 */
#include "game/actors/core/state_data_define.h"

#include "engine/reflect/registry.h"

namespace Core::StateData {
MIMIC_REGISTER(StateDataDefine) { type.field("BaseData", &StateDataDefine::_baseData); }
MIMIC_REGISTER(PlayerDataDefine) {
    type.base<StateDataDefine>().field("PlayerData", &PlayerDataDefine::PlayerData);
}
}  // namespace Core::StateData
