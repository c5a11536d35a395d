/*
 * Turns generator options into floor cells by handing them to ProceduralMapAlgorithm, which does
 * the walking, splitting and joining. No state is kept here, but the random draws come from a
 * shared source, so the order of calls affects the maps.
 */
#include "game/dungeon/generator/room_generation.h"

#include <string>

#include "engine/core/log.h"
#include "game/dungeon/generator/procedural_map_algorithm.h"

namespace ProceduralMap {

CellSet GenerateWalkFloor(const SimpleWalkOptions& options) {
    return ProceduralMapAlgorithm::SimpleRandomWalkGenerate(options.start, options.step, options.times,
                                                            options.resetStart);
}

CellSet GenerateCorridorFirstFloor(const SimpleWalkOptions& options, int length, int count) {
    CellSet endPoints;
    CellSet floors = ProceduralMapAlgorithm::CorridorsRandomGenerate(options.start, length, count, endPoints);
    // The start is an end point too: a count of 3 gives up to 4 walks, fewer when a corridor ends
    // on a cell already in the set.
    for (engine::Vec2i end : endPoints)
        floors.UnionWith(ProceduralMapAlgorithm::SimpleRandomWalkGenerate(end, options.step, options.times, true));
    return floors;
}

bool GenerateRoomBoxFloor(const SimpleWalkOptions& options, int boxSize, int splitMinSize, int space, CellSet& floors,
                          std::vector<engine::BoundsInt>& rooms, CellSet& tilesCorridor) {
    floors.clear();
    // The partition appends to rooms, so boxes from an earlier run would otherwise stay beside the
    // new ones.
    rooms.clear();
    tilesCorridor.clear();
    if (splitMinSize < 1) {
        engine::Log::Error("BFSMapGenerator: minimum room size " + std::to_string(splitMinSize) +
                           " is below 1; no map is made");
        return false;
    }
    // With splitMinSize at least 1 here, this also refuses a zero or negative side. Equal values
    // pass: side 8 with minimum 8 gives one room.
    if (boxSize < splitMinSize) {
        engine::Log::Error("BFSMapGenerator: box side " + std::to_string(boxSize) + " is below the minimum room size " +
                           std::to_string(splitMinSize) + "; no room fits and no map is made");
        return false;
    }
    ProceduralMapAlgorithm::BSFRandomWalkGenerate(options.start, {boxSize, boxSize}, splitMinSize, space, options.step,
                                                  options.times, options.resetStart, rooms, tilesCorridor, floors);
    return true;
}

}  // namespace ProceduralMap
