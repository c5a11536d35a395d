#include "game/dungeon/generator/wall_generator.h"

namespace ProceduralMap {

WallCells WallGenerator::FindWallsInDirections(const CellSet& floorPositions,
                                               std::span<const engine::Vec2i> eightDir) {
    WallCells walls;
    CellSet seen;
    for (engine::Vec2i floor : floorPositions) {
        for (engine::Vec2i dir : eightDir) {
            engine::Vec2i cell = floor + dir;
            if (floorPositions.contains(cell) || !seen.insert(cell)) continue;
            walls.emplace_back(cell.x, cell.y, GetWallTypeMark(floorPositions, cell));
        }
    }
    return walls;
}

int WallGenerator::GetWallTypeMark(const CellSet& floorPositions, engine::Vec2i wallPosition) {
    int mark = 0;
    for (engine::Vec2i dir : Direction2D::EightDir)
        mark = mark * 2 + (floorPositions.contains(wallPosition + dir) ? 1 : 0);
    return mark;
}

}  // namespace ProceduralMap
