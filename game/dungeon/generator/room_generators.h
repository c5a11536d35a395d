#pragma once
// The room generators: a single walk, corridors first, and the room box of the game's levels.
// Each run clears its floor and wall painters, makes the floor and paints floor and walls.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/dungeon/generator/cell_set.h"
#include "game/dungeon/generator/map_generator.h"
#include "game/dungeon/generator/map_visualizer.h"
#include "game/dungeon/generator/simple_walk_options.h"

class SimpleRandomWalkGenerator : public engine::Component, public MapGenerator {
public:
    std::shared_ptr<ProceduralMap::SimpleWalkOptions> _options;
    engine::Ref<MapVisualizer> _mapVisualizer;
    engine::Ref<MapVisualizer> _wallVisualizer;
    engine::Ref<MapVisualizer> _bossLockWallVisualizer;
    std::string generateName;

    std::string getName() final { return generateName; }
    void Generator() override;
    virtual void Clear();
    // The floor of the last run; none before the first.
    const ProceduralMap::CellSet* Floors() const { return _floors ? &*_floors : nullptr; }

protected:
    // Paints the floor and builds the walls around it.
    void PaintFloorAndWalls();
    std::optional<ProceduralMap::CellSet> _floors;
    const ProceduralMap::SimpleWalkOptions& Options() const;
};

class CorridorFirstGenerator : public SimpleRandomWalkGenerator {
public:
    int _length = 5;
    int _count = 10;
    void Generator() override;
};

class BFSMapGenerator : public SimpleRandomWalkGenerator {
public:
    int _boxSize = 100;
    int _splitMinSize = 5;
    int space = 0;
    std::vector<engine::BoundsInt> rooms;
    ProceduralMap::CellSet tilesCorridor;

    int GetBoxSize() const { return _boxSize; }
    void Generator() override;
    void Clear() override;
};
