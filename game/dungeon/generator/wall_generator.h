#pragma once
// Finds the wall cells around a floor: every non-floor cell touching the floor, also only at a
// corner, with its neighbour mark.
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "game/dungeon/generator/cell_set.h"
#include "game/dungeon/generator/direction_2d.h"

namespace ProceduralMap {

// Wall cells as (x, y, mark), each cell once, in the order first reached (floor order, then
// direction order).
using WallCells = std::vector<engine::Vec3i>;

class WallGenerator {
public:
    WallGenerator() = delete;

    // Finds the walls of the floor and hands them to the painter's SetWallTiles (a MapVisualizer,
    // or anything with SetWallTiles(const WallCells&)).
    template <class Visualizer>
    static void CreateWalls(const CellSet& floorPositions, Visualizer& tilemapVisualizer) {
        tilemapVisualizer.SetWallTiles(FindWallsInDirections(floorPositions, Direction2D::EightDir));
    }

    // Neighbours (in the given directions) of floor cells that are not floor, with their marks.
    static WallCells FindWallsInDirections(const CellSet& floorPositions, std::span<const engine::Vec2i> eightDir);

    // One bit per EightDir neighbour that is floor, up first as the most significant bit.
    static int GetWallTypeMark(const CellSet& floorPositions, engine::Vec2i wallPosition);
};

}  // namespace ProceduralMap
