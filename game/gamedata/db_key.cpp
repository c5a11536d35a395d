/*
 * Registers DBKey with the reflection registry, exposing its descript field by name.
 */
#include "game/gamedata/db_key.h"

#include "engine/reflect/registry.h"

namespace GameData {
MIMIC_REGISTER(DBKey) { type.field("descript", &DBKey::descript); }
}  // namespace GameData
