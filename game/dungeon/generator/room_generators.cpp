/*
 * A run clears the earlier level, stores a new floor in _floors and then paints from that set, so
 * the floor has to exist before PaintFloorAndWalls. The derived generators make the floor in their
 * own way and share the options and the painting. A loader registered during static initialization
 * turns JSON assets into those options.
 */
#include "game/dungeon/generator/room_generators.h"

#include "engine/assets/asset_store.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "game/dungeon/generator/room_generation.h"

// Without options it logs an error and returns defaults, so the run goes on with step 0 and times
// 0. The static keeps the returned reference valid.
const ProceduralMap::SimpleWalkOptions& SimpleRandomWalkGenerator::Options() const {
    static const ProceduralMap::SimpleWalkOptions none;
    if (!_options) engine::Log::Error(gameObject()->path() + ": the generator has no walk options");
    return _options ? *_options : none;
}

// Dereferences _floors unchecked, so callers fill it first. A painter that is not set is skipped.
void SimpleRandomWalkGenerator::PaintFloorAndWalls() {
    if (MapVisualizer* floor = _mapVisualizer.get()) floor->SetFloorTiles(*_floors);
    if (MapVisualizer* walls = _wallVisualizer.get()) ProceduralMap::WallGenerator::CreateWalls(*_floors, *walls);
}

void SimpleRandomWalkGenerator::Generator() {
    Clear();
    _floors = ProceduralMap::GenerateWalkFloor(Options());
    PaintFloorAndWalls();
}

void SimpleRandomWalkGenerator::Clear() {
    // Empties the set but keeps the optional engaged: after a run and a Clear, Floors() gives an
    // empty set, not null.
    if (_floors && !_floors->empty()) _floors->clear();
    if (MapVisualizer* floor = _mapVisualizer.get()) floor->Clear();
    if (MapVisualizer* walls = _wallVisualizer.get()) walls->Clear();
}

void CorridorFirstGenerator::Generator() {
    Clear();
    _floors = ProceduralMap::GenerateCorridorFirstFloor(Options(), _length, _count);
    PaintFloorAndWalls();
}

void BFSMapGenerator::Generator() {
    Clear();
    // The call below fills a set by reference, so the first run has to create one; later runs
    // reuse the set Clear emptied.
    if (!_floors) _floors.emplace();
    if (!ProceduralMap::GenerateRoomBoxFloor(Options(), _boxSize, _splitMinSize, space, *_floors, rooms, tilesCorridor))
        return;  // refused and logged
    PaintFloorAndWalls();
}

void BFSMapGenerator::Clear() {
    SimpleRandomWalkGenerator::Clear();
    rooms.clear();
    tilesCorridor.clear();
}

namespace {
// Walk options are data assets: {"type": "SimpleWalkOptions", "fields": {"step": 10, ...}}.
[[maybe_unused]] const bool optionsLoader = [] {
    engine::AssetStore::RegisterLoader<ProceduralMap::SimpleWalkOptions>([](const std::string& path) {
        engine::Json j = engine::ReadDataJson(path);
        if (j.value("type", std::string()) != "SimpleWalkOptions")
            throw std::runtime_error(path + " is not a SimpleWalkOptions asset");
        auto options = std::make_shared<ProceduralMap::SimpleWalkOptions>();
        // Without "fields" an empty object is read and the options keep their defaults.
        from_json(j.value("fields", engine::Json::object()), *options);
        return options;
    });
    return true;
}();
}  // namespace

MIMIC_REGISTER(SimpleRandomWalkGenerator) {
    using G = SimpleRandomWalkGenerator;
    type.field("_options", &G::_options)
        .field("_mapVisualizer", &G::_mapVisualizer)
        .field("_wallVisualizer", &G::_wallVisualizer)
        .field("_bossLockWallVisualizer", &G::_bossLockWallVisualizer)
        .field("generateName", &G::generateName)
        .method("Generator", &G::Generator)
        .method("Clear", &G::Clear);
}
MIMIC_REGISTER(CorridorFirstGenerator) {
    type.base<SimpleRandomWalkGenerator>()
        .field("_length", &CorridorFirstGenerator::_length)
        .field("_count", &CorridorFirstGenerator::_count);
}
// rooms and tilesCorridor are not registered; Clear empties them at the start of each run.
MIMIC_REGISTER(BFSMapGenerator) {
    type.base<SimpleRandomWalkGenerator>()
        .field("_boxSize", &BFSMapGenerator::_boxSize)
        .field("_splitMinSize", &BFSMapGenerator::_splitMinSize)
        .field("space", &BFSMapGenerator::space);
}
