#pragma once
// Pure operations on cells and boxes behind the room generators. All random draws come from the
// engine's shared random source, in the order written next to each operation's steps.
#include <queue>
#include <vector>

#include "engine/core/math.h"
#include "game/dungeon/generator/cell_set.h"

namespace ProceduralMap {

class ProceduralMapAlgorithm {
public:
    ProceduralMapAlgorithm() = delete;

    // The start cell, then `times` walks of `step` random steps; with resetStart every walk
    // begins again at the start, otherwise where the last one ended.
    static CellSet SimpleRandomWalkGenerate(engine::Vec2i start, int step, int times, bool resetStart);

    // As the simple walk, but a reached cell is kept only inside [roomMin, roomMax] (both
    // inclusive). The walker itself may leave the bounds and come back; the start is always kept.
    static CellSet SimpleRandomWalkLimitGenerate(engine::Vec2i start, int step, int times, bool resetStart,
                                                 engine::Vec2i roomMin, engine::Vec2i roomMax);

    // `times` straight corridors of `step` cells, each in one random direction and each starting
    // where the last ended. endPoints is replaced by the start and every corridor's end.
    static CellSet CorridorsRandomGenerate(engine::Vec2i start, int step, int times, CellSet& endPoints);

    // Breadth-first partition of splitRoom; appends every room (both sides in
    // [minSize, 2*minSize-1]) to results. Parts narrower than minSize are dropped.
    // A minSize below 1 would never end: it is refused with an error and appends nothing.
    static void BinarySplit(std::vector<engine::BoundsInt>& results, engine::BoundsInt splitRoom, int minSize);
    // Cut at a row k in [1, height): queue the lower part, then the upper.
    static void BinarySplitHorizontal(engine::BoundsInt room, std::queue<engine::BoundsInt>& queue);
    // Cut at a column k in [1, width): queue the left part, then the right.
    static void BinarySplitVertical(engine::BoundsInt room, std::queue<engine::BoundsInt>& queue);

    // Partition the box into rooms (appended to `rooms`), walk inside each room from its centre
    // cell with bounds inset by `space` and keep the cells of the walk joined to the centre by
    // their sides through cells of the same walk, then connect the rooms. Returns the floor.
    static CellSet BSFRandomWalkGenerate(engine::Vec2i position, engine::Vec2i size, int minSize, int space, int step,
                                         int times, bool resetStart, std::vector<engine::BoundsInt>& rooms,
                                         CellSet& tilesCorridor);
    // The same into `floor`, which is emptied first and keeps its room for the next run.
    static void BSFRandomWalkGenerate(engine::Vec2i position, engine::Vec2i size, int minSize, int space, int step,
                                      int times, bool resetStart, std::vector<engine::BoundsInt>& rooms,
                                      CellSet& tilesCorridor, CellSet& floor);

    // One chain from a random room, always on to the nearest room not yet visited. Path cells
    // that are not floor yet join both tilesPosition and tilesCorridor. With no room at all
    // nothing is connected and an error is logged.
    static void ConnectRooms(const std::vector<engine::BoundsInt>& rooms, CellSet& tilesPosition,
                             CellSet& tilesCorridor);

    // The room whose centre is nearest to room's centre (room itself skipped); ties keep the
    // earlier room; with no other room, room itself.
    static engine::BoundsInt FindNearestRoom(const std::vector<engine::BoundsInt>& rooms,
                                             const engine::BoundsInt& room);

    // Both ends included: along the start row to the end column, then along that column.
    static std::vector<engine::Vec2i> Connect2Position(engine::Vec2i posStart, engine::Vec2i posEnd);
};

}  // namespace ProceduralMap
