#include "game/dungeon/generator/map_object_generators.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "game/dungeon/encounters/spawners.h"

namespace ProceduralMap::Generator {

void MapObjectGenerator::Generator() { throw std::logic_error("this map step does not generate anything"); }

BFSMapGenerator* MapObjectGenerator::Map() {
    if (!mapgenerator) engine::Log::Error("map step \"" + generateName + "\" on " + gameObject()->path() + ": no room generator");
    return mapgenerator.get();
}

const engine::BoundsInt* MapObjectGenerator::Room(int index, int needed) {
    BFSMapGenerator* map = Map();
    if (!map) return nullptr;
    const int count = static_cast<int>(map->rooms.size());
    if (count < needed || index < 0 || index >= count) {
        engine::Log::Error("map step \"" + generateName + "\" on " + gameObject()->path() + ": the map has " +
                           std::to_string(count) + " rooms, it needs " + std::to_string(needed) + "; the step is skipped");
        return nullptr;
    }
    return &map->rooms[static_cast<std::size_t>(index)];
}

void PlayerGenerator::Generator() {
    const engine::BoundsInt* room = Room(0, 1);
    if (!room || !player) return;
    _player.reset(engine::Instantiate(*player, room->center()));
    if (mainCamera) mainCamera->SetFollow(_player.get());
}

void BossGenerator::Generator() {
    BFSMapGenerator* map = Map();
    if (!map) return;
    const engine::BoundsInt* room = Room(static_cast<int>(map->rooms.size()) - 1, 1);
    if (!room || !bossTrigger) return;
    _bossTrigger.reset(engine::Instantiate(*bossTrigger, room->center()));
    if (auto* spawn = _bossTrigger->GetComponentInChildren<BossSpawn>(true)) spawn->target = boss;
    if (MapVisualizer* lock = map->_bossLockWallVisualizer.get()) {
        lock->SetTiles(map->tilesCorridor, lockTile);
        lock->gameObject()->SetActive(false);
    }
}

void ShopGenerator::Generator() {
    BFSMapGenerator* map = Map();
    if (!map) return;
    const int count = static_cast<int>(map->rooms.size());
    // The shop goes in a room between the hero's and the boss's: with fewer than three there is none.
    if (!Room(1, 3) || !weaponShop) return;
    const int index = engine::Random::Range(1, count - 1);
    _weaponShop.reset(engine::Instantiate(*weaponShop, map->rooms[static_cast<std::size_t>(index)].center()));
}

void DecorationGenerator::Generator() {
    BFSMapGenerator* map = Map();
    if (!map || !map->Floors() || !_floorMap || !_floorDecorationMap) return;
    for (const engine::Vec2i& c : *map->Floors()) {
        const engine::Vec3i cell{c.x, c.y, 0};
        if (!_floorMap->HasTile(cell)) continue;
        if (engine::Random::Range(0, 100) < _floorPercent) _floorDecorationMap->SetTile(cell, _floorTile.GetRandomTile());
    }
}

void PrefabGenerator::Generator() {
    BFSMapGenerator* map = Map();
    if (!map || !map->Floors() || !_floorMap || _prefabs.empty()) return;
    MapVisualizer* walls = map->_wallVisualizer.get();
    for (const engine::Vec2i& c : *map->Floors()) {
        if (!_floorMap->HasTile({c.x, c.y, 0})) continue;
        if (walls && walls->HasTile({c.x + 1, c.y, 0}) && walls->HasTile({c.x - 1, c.y, 0})) continue;
        if (engine::Random::Range(0, _denominator) >= _percent) continue;
        const auto& prefab = _prefabs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_prefabs.size())))];
        if (prefab) engine::Instantiate(*prefab, {c.x + 0.5f, c.y + 0.5f, 0}, 0, _floorMap->gameObject());
    }
}

MIMIC_REGISTER(MapObjectGenerator) {
    type.field("mapgenerator", &MapObjectGenerator::mapgenerator).field("generateName", &MapObjectGenerator::generateName);
}
MIMIC_REGISTER(PlayerGenerator) {
    type.base<MapObjectGenerator>()
        .field("player", &PlayerGenerator::player).field("mainCamera", &PlayerGenerator::mainCamera);
}
MIMIC_REGISTER(BossGenerator) {
    type.base<MapObjectGenerator>()
        .field("bossTrigger", &BossGenerator::bossTrigger)
        .field("boss", &BossGenerator::boss)
        .field("lockTile", &BossGenerator::lockTile);
}
MIMIC_REGISTER(ShopGenerator) { type.base<MapObjectGenerator>().field("weaponShop", &ShopGenerator::weaponShop); }
MIMIC_REGISTER(DecorationGenerator) {
    type.base<MapObjectGenerator>()
        .field("_floorMap", &DecorationGenerator::_floorMap)
        .field("_floorDecorationMap", &DecorationGenerator::_floorDecorationMap)
        .field("_floorTile", &DecorationGenerator::_floorTile)
        .field("_floorPercent", &DecorationGenerator::_floorPercent);
}
MIMIC_REGISTER(PrefabGenerator) {
    type.base<MapObjectGenerator>()
        .field("_floorMap", &PrefabGenerator::_floorMap)
        .field("_prefabs", &PrefabGenerator::_prefabs)
        .field("_percent", &PrefabGenerator::_percent)
        .field("_denominator", &PrefabGenerator::_denominator);
}

}  // namespace ProceduralMap::Generator
