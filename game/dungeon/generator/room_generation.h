#pragma once
// The floor plans of the three room generators, without the components around them.
//
// A generator component (SimpleRandomWalkGenerator, CorridorFirstGenerator, BFSMapGenerator)
// keeps its editor fields and results and runs, in its Generator():
//
//     Clear();                        // empty _floors (and rooms, tilesCorridor); clear the floor
//                                     // and wall tilemaps, never the boss lock wall's
//     if (!ProceduralMap::GenerateRoomBoxFloor(*_options, _boxSize, _splitMinSize, space,
//                                              _floors, rooms, tilesCorridor))
//         return;                     // refused and logged: nothing to paint
//     _mapVisualizer->SetFloorTiles(_floors);                           // TilePalette::FloorTiles
//     ProceduralMap::WallGenerator::CreateWalls(_floors, *_wallVisualizer);  // -> SetWallTiles
//
// The walk generator uses `_floors = GenerateWalkFloor(*_options)` and the corridor-first one
// `_floors = GenerateCorridorFirstFloor(*_options, _length, _count)` in place of the room box call.
#include <vector>

#include "engine/core/math.h"
#include "game/dungeon/generator/cell_set.h"
#include "game/dungeon/generator/simple_walk_options.h"

namespace ProceduralMap {

// One walk from options.start with the options' step, times and resetStart.
CellSet GenerateWalkFloor(const SimpleWalkOptions& options);

// `count` corridors of `length` cells from options.start, then a walk (options' step and
// times, always restarting) from every corridor end point in the order it was first reached.
CellSet GenerateCorridorFirstFloor(const SimpleWalkOptions& options, int length, int count);

// The square box of side boxSize at options.start cut into rooms of at least splitMinSize,
// a walk in every room inset by space, and the rooms chained by corridors. floors, rooms and
// tilesCorridor are emptied first and then refilled (rooms in partition order, corridor cells
// that were not floor before their path). A minimum room size below 1 or a box side below it
// cannot make a map: the run is refused with an error, leaves all three empty and gives false.
bool GenerateRoomBoxFloor(const SimpleWalkOptions& options, int boxSize, int splitMinSize, int space, CellSet& floors,
                          std::vector<engine::BoundsInt>& rooms, CellSet& tilesCorridor);

}  // namespace ProceduralMap
