/*
 * Fills a finished room layout with objects and tiles. The derived steps fetch the room generator
 * through Map() and, when a reference they depend on is missing, return without placing anything.
 * Rooms come as a checked pointer from Room() or straight from the list, and EnemyGenerator passes
 * each middle room through PlaceFrom, CellIsOpen and Place. Floor and walls must be painted before
 * the enemy, decoration and breakable steps, because those ask the tilemaps which cells hold a
 * tile. Random choices draw from engine::Random, so adding, dropping or reordering a draw changes
 * what a given seed produces.
 */
#include "game/dungeon/generator/map_object_generators.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "engine/input/player_input.h"
#include "game/actors/actor.h"
#include "game/actors/ai/ai_input_handler.h"
#include "game/actors/combat/contact_handlers.h"
#include "game/actors/core/state_data_holder.h"
#include "game/dungeon/encounters/spawners.h"

namespace ProceduralMap::Generator {

// The base is a concrete class, so a step type that forgets to override this fails loudly when the
// chain reaches it instead of silently doing nothing.
void MapObjectGenerator::Generator() { throw std::logic_error("this map step does not generate anything"); }

BFSMapGenerator* MapObjectGenerator::Map() {
    if (!mapgenerator) engine::Log::Error("map step \"" + generateName + "\" on " + gameObject()->path() + ": no room generator");
    return mapgenerator.get();
}

// The pointer leads into map->rooms itself, so use it before anything changes that list. `needed`
// is a separate demand from `index`: Room(1, 3) fails on a map of two rooms although room 1
// exists.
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
    // With no rooms the index is -1, which Room reports and turns into none. With a single room it
    // is 0, the room PlayerGenerator uses as well.
    const engine::BoundsInt* room = Room(static_cast<int>(map->rooms.size()) - 1, 1);
    if (!room || !bossTrigger) return;
    _bossTrigger.reset(engine::Instantiate(*bossTrigger, room->center()));
    // The target is set on the placed copy, so the bossTrigger template keeps its own value.
    if (auto* spawn = _bossTrigger->GetComponentInChildren<BossSpawn>(true)) spawn->target = boss;
    // The lock wall is painted over the corridor cells now and its object switched off; nothing in
    // this step switches it on again. A map without this painter still gets its trigger.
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
    // The upper end is exclusive, which keeps the last room out: with 5 rooms the draw is from 1
    // to 3, with 3 rooms it is 1.
    const int index = engine::Random::Range(1, count - 1);
    _weaponShop.reset(engine::Instantiate(*weaponShop, map->rooms[static_cast<std::size_t>(index)].center()));
}

void EnemyGenerator::Generator() {
    BFSMapGenerator* map = Map();
    if (!map) return;
    // The hero is looked up in the scene, first by its input component and then by tag, so its
    // step has to run earlier for the distance watchers to receive it.
    auto* input = engine::GameObject::FindObjectOfType<engine::input::PlayerInput>();
    _player.reset(input ? input->gameObject() : nullptr);
    if (!_player) _player.reset(engine::GameObject::FindWithTag("Player"));
    const int count = static_cast<int>(map->rooms.size());
    // Skips the first and last rooms; with two rooms or fewer the loop body never runs.
    for (int i = 1; i <= count - 2; ++i) {
        const engine::BoundsInt room = map->rooms[static_cast<std::size_t>(i)];
        PlaceFrom(enemies, room, minCountInRoom, maxCountInRoom);
        PlaceFrom(farEnemies, room, farEnemyMinCount, farEnemyMaxCount);
    }
}

// Relies on Generator having checked mapgenerator. An empty list returns before any draw. maxCount
// is exclusive, so 1 and 2 give exactly one attempt. Attempts are not placements: a cell that is
// not open, or an empty list entry, uses up its attempt without a retry.
void EnemyGenerator::PlaceFrom(const std::vector<std::shared_ptr<engine::Template>>& list,
                               const engine::BoundsInt& room, int minCount, int maxCount) {
    if (list.empty()) return;
    const int attempts = engine::Random::Range(minCount, maxCount);
    const int space = mapgenerator->space;
    for (int n = 0; n < attempts; ++n) {
        // Keeps `space` plus three cells away from the room's edges. For xMin 10, xMax 30 and
        // space 2 the draw is from 15 to 24.
        const int x = engine::Random::Range(room.xMin() + space + 3, room.xMax() - space - 3);
        const int y = engine::Random::Range(room.yMin() + space + 3, room.yMax() - space - 3);
        if (!CellIsOpen({x, y, 0})) continue;
        const auto& monster = list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
        if (monster) Place(monster, {static_cast<float>(x), static_cast<float>(y), 0});
    }
}

// Needs floor at the cell and at the eight points `offset` away from it. These are points, not an
// area: offset (2, 2, 0) looks two cells out and does not test the cells between.
bool EnemyGenerator::CellIsOpen(engine::Vec3i c) const {
    const MapVisualizer* floorPainter = mapgenerator->_mapVisualizer.get();
    const MapVisualizer* wallPainter = mapgenerator->_wallVisualizer.get();
    const int ox = offset.x, oy = offset.y;
    const engine::Vec3i around[] = {{c.x, c.y, 0},           {c.x, c.y + oy, 0},      {c.x + ox, c.y, 0},
                                    {c.x, c.y - oy, 0},      {c.x - ox, c.y, 0},      {c.x - ox, c.y + oy, 0},
                                    {c.x + ox, c.y + oy, 0}, {c.x + ox, c.y - oy, 0}, {c.x - ox, c.y - oy, 0}};
    if (floorPainter)
        for (const engine::Vec3i& p : around)
            if (!floorPainter->HasTile(p)) return false;
    // Walls are tested at the cell and at the two points one offset away along a single diagonal.
    // A missing painter drops its half of the test.
    if (wallPainter)
        for (const engine::Vec3i& p : {c, c + offset, c - offset})
            if (wallPainter->HasTile(p)) return false;
    return true;
}

// Works in double so that large health values keep their digits. 7 at 1.5 gives 10.5 and so 10; 3
// at 0.25 gives 0.75, raised to 1. 2000000000 at 2 is capped before the cast, since converting a
// double beyond int's range is undefined.
int EnemyGenerator::AdjustHp(int hp, float factor) {
    const double scaled = static_cast<double>(hp) * factor;
    if (scaled >= 2147483647.0) return 2147483647;
    return std::max(1, static_cast<int>(scaled));
}

void EnemyGenerator::Place(const std::shared_ptr<engine::Template>& monster, engine::Vec3 at) {
    engine::GameObject* copy = engine::Instantiate(*monster, at);
    if (activeByDis) {
        // The watcher is an object of its own rather than part of the monster, so switching the
        // copy off below leaves it running.
        engine::GameObject* watcher = engine::Instantiate(*activeByDis, at);
        if (auto* watch = watcher->GetComponentInChildren<ActiveAIByDistance>(true))
            watch->Init(copy, _player.get(), activeDistance);
    }
    copy->SetActive(false);
    // A factor of exactly 1 skips the whole block, so the numbers stay untouched and the minimum
    // of 1 is not applied either.
    if (hpAjust != 1) {
        auto* actor = copy->GetComponent<Actor>();
        if (Core::StateDataHolder* holder = actor ? actor->DataHolder() : nullptr) {
            holder->Initialize();
            auto& numbers = holder->BaseData();
            numbers.HP = AdjustHp(numbers.HP, hpAjust);
            numbers.maxHP = AdjustHp(numbers.maxHP, hpAjust);
        }
    }
    // Damage is scaled on the copy's HitBox child, if it has one with a handler, and truncated
    // toward zero: 5 at 1.5 gives 7.
    if (damageAjust != 1) {
        engine::GameObject* hitBox = copy->Find("HitBox");
        if (auto* hit = hitBox ? hitBox->GetComponent<Combat::DamageHandler>() : nullptr)
            hit->damage = static_cast<int>(static_cast<double>(hit->damage) * damageAjust);
    }
}

void DecorationGenerator::Generator() {
    BFSMapGenerator* map = Map();
    if (!map || !map->Floors() || !_floorMap || !_floorDecorationMap) return;
    // Floor cells come in the order they were first added, and a cell without a painted tile is
    // skipped before its draw, so both affect a seeded result.
    for (const engine::Vec2i& c : *map->Floors()) {
        const engine::Vec3i cell{c.x, c.y, 0};
        if (!_floorMap->HasTile(cell)) continue;
        // The draw is 0 to 99: a percent of 30 accepts 0 to 29, 0 accepts none and 100 accepts
        // every cell.
        if (engine::Random::Range(0, 100) < _floorPercent) _floorDecorationMap->SetTile(cell, _floorTile.GetRandomTile());
    }
}

void PrefabGenerator::Generator() {
    BFSMapGenerator* map = Map();
    if (!map || !map->Floors() || !_floorMap || _prefabs.empty()) return;
    MapVisualizer* walls = map->_wallVisualizer.get();
    // A breakable is a solid body: one in a corridor (of either direction), in a corridor's mouth, in
    // a passage narrower than five cells or against a wall would block a way that monsters cannot
    // clear. Only open floor receives one: its eight neighbours and the cells two away along each
    // axis are floor without a wall, so two cells stay free on either side of it. It stands on its
    // cell's centre and its body rises into the cell above, so that cell must be as open: else a
    // body below a corridor's mouth would stop the way out of it.
    auto free = [&](int x, int y) {
        const engine::Vec3i n{x, y, 0};
        // Without a wall painter, floor alone makes a cell free.
        return _floorMap->HasTile(n) && !(walls && walls->HasTile(n));
    };
    auto open = [&](const engine::Vec2i& c) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (!free(c.x + dx, c.y + dy)) return false;
        return free(c.x + 2, c.y) && free(c.x - 2, c.y) && free(c.x, c.y + 2) && free(c.x, c.y - 2);
    };
    for (const engine::Vec2i& c : *map->Floors()) {
        // For cell (4, 7) the second test is centred on (4, 8), so column 4 must be free from y 5
        // to y 10. Both tests come before the draw, so closed cells consume no random number.
        if (!open(c) || !open({c.x, c.y + 1})) continue;
        // The chance is _percent out of _denominator, which allows steps finer than one in a
        // hundred: 5 of 1000 places a breakable on about one open cell in 200.
        if (engine::Random::Range(0, _denominator) >= _percent) continue;
        const auto& prefab = _prefabs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_prefabs.size())))];
        if (prefab) engine::Instantiate(*prefab, {c.x + 0.5f, c.y + 0.5f, 0}, 0, _floorMap->gameObject());
    }
}

// Each name string repeats its member's spelling, odd ones included. The run-time references that
// Generator fills in, such as _player and _bossTrigger, are left unregistered.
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
MIMIC_REGISTER(EnemyGenerator) {
    type.base<MapObjectGenerator>()
        .field("minCountInRoom", &EnemyGenerator::minCountInRoom)
        .field("maxCountInRoom", &EnemyGenerator::maxCountInRoom)
        .field("enemies", &EnemyGenerator::enemies)
        .field("farEnemyMinCount", &EnemyGenerator::farEnemyMinCount)
        .field("farEnemyMaxCount", &EnemyGenerator::farEnemyMaxCount)
        .field("hpAjust", &EnemyGenerator::hpAjust)
        .field("damageAjust", &EnemyGenerator::damageAjust)
        .field("farEnemies", &EnemyGenerator::farEnemies)
        .field("offset", &EnemyGenerator::offset)
        .field("activeByDis", &EnemyGenerator::activeByDis)
        .field("activeDistance", &EnemyGenerator::activeDistance);
}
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
