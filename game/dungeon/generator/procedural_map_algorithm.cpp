#include "game/dungeon/generator/procedural_map_algorithm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/dungeon/generator/direction_2d.h"
#include "game/dungeon/generator/room_box.h"

namespace ProceduralMap {
namespace {

bool Inside(engine::Vec2i cell, engine::Vec2i lo, engine::Vec2i hi) {
    return lo.x <= cell.x && cell.x <= hi.x && lo.y <= cell.y && cell.y <= hi.y;
}

// The bounded walk written straight into the floor: the same cells in the same first-reached
// order as building the walk's own set and merging it, without the extra set.
void WalkInto(CellSet& out, engine::Vec2i start, int step, int times, bool resetStart, engine::Vec2i roomMin,
              engine::Vec2i roomMax, bool bounded) {
    out.insert(start);
    engine::Vec2i walker = start;
    for (int t = 0; t < times; ++t) {
        for (int s = 0; s < step; ++s) {
            walker += Direction2D::GetBasicRandomDir();
            if (!bounded || Inside(walker, roomMin, roomMax)) out.insert(walker);
        }
        if (resetStart) walker = start;
    }
}

int StepToward(int from, int to) { return from < to ? from + 1 : from - 1; }

constexpr std::int64_t kMaxDenseFloorArea = std::int64_t{1} << 24;

}  // namespace

CellSet ProceduralMapAlgorithm::SimpleRandomWalkGenerate(engine::Vec2i start, int step, int times, bool resetStart) {
    CellSet floor;
    WalkInto(floor, start, step, times, resetStart, {}, {}, false);
    return floor;
}

CellSet ProceduralMapAlgorithm::SimpleRandomWalkLimitGenerate(engine::Vec2i start, int step, int times, bool resetStart,
                                                              engine::Vec2i roomMin, engine::Vec2i roomMax) {
    CellSet floor;
    WalkInto(floor, start, step, times, resetStart, roomMin, roomMax, true);
    return floor;
}

CellSet ProceduralMapAlgorithm::CorridorsRandomGenerate(engine::Vec2i start, int step, int times, CellSet& endPoints) {
    CellSet corridors;
    endPoints = CellSet{};
    corridors.insert(start);
    endPoints.insert(start);
    engine::Vec2i walker = start;
    for (int t = 0; t < times; ++t) {
        engine::Vec2i dir = Direction2D::GetBasicRandomDir();
        for (int s = 0; s < step; ++s) {
            walker += dir;
            corridors.insert(walker);
        }
        endPoints.insert(walker);
    }
    return corridors;
}

void ProceduralMapAlgorithm::BinarySplit(std::vector<engine::BoundsInt>& results, engine::BoundsInt splitRoom,
                                         int minSize) {
    if (minSize < 1) {
        // With no lower bound every box, down to width 0, would be cut again forever.
        engine::Log::Error("BinarySplit: minimum room size " + std::to_string(minSize) +
                           " is below 1; the box is not partitioned");
        return;
    }
    const std::int64_t m2 = 2 * static_cast<std::int64_t>(minSize);
    std::queue<engine::BoundsInt> queue;
    queue.push(splitRoom);
    while (!queue.empty()) {
        engine::BoundsInt room = queue.front();
        queue.pop();
        const int width = room.size.x;
        const int height = room.size.y;
        if (width < minSize || height < minSize) continue;
        const bool tall = height >= m2;
        const bool wide = width >= m2;
        if (tall && wide) {
            if (engine::Random::Value() < 0.5f)
                BinarySplitHorizontal(room, queue);
            else
                BinarySplitVertical(room, queue);
        } else if (tall) {
            BinarySplitHorizontal(room, queue);
        } else if (wide) {
            BinarySplitVertical(room, queue);
        } else {
            results.push_back(room);
        }
    }
}

void ProceduralMapAlgorithm::BinarySplitHorizontal(engine::BoundsInt room, std::queue<engine::BoundsInt>& queue) {
    const int x = room.position.x, y = room.position.y, w = room.size.x, h = room.size.y;
    const int k = engine::Random::Range(1, h);
    queue.push(MakeBox(x, y, w, k));
    queue.push(MakeBox(x, y + k, w, h - k));
}

void ProceduralMapAlgorithm::BinarySplitVertical(engine::BoundsInt room, std::queue<engine::BoundsInt>& queue) {
    const int x = room.position.x, y = room.position.y, w = room.size.x, h = room.size.y;
    const int k = engine::Random::Range(1, w);
    queue.push(MakeBox(x, y, k, h));
    queue.push(MakeBox(x + k, y, w - k, h));
}

CellSet ProceduralMapAlgorithm::BSFRandomWalkGenerate(engine::Vec2i position, engine::Vec2i size, int minSize,
                                                      int space, int step, int times, bool resetStart,
                                                      std::vector<engine::BoundsInt>& rooms, CellSet& tilesCorridor) {
    BinarySplit(rooms, MakeBox(position.x, position.y, size.x, size.y), minSize);
    CellSet floor;
    // Walks and paths stay in the box, give or take the column and row past it: index the box
    // flat, unless it is too big to be worth a byte per cell.
    const std::int64_t denseArea = (std::int64_t{size.x} + 2) * (std::int64_t{size.y} + 2);
    if (!rooms.empty() && denseArea <= kMaxDenseFloorArea)
        floor.UseDenseArea(position.x - 1, position.y - 1, size.x + 2, size.y + 2);
    for (const engine::BoundsInt& room : rooms) {
        engine::Vec2i roomMin{room.xMin(), room.yMin()};
        engine::Vec2i roomMax{room.xMax(), room.yMax()};
        if (space != 0) {
            roomMin += engine::Vec2i{space, space};
            roomMax = roomMax - engine::Vec2i{space, space};
        }
        WalkInto(floor, BoxCenterCell(room), step, times, resetStart, roomMin, roomMax, true);
    }
    ConnectRooms(rooms, floor, tilesCorridor);
    return floor;
}

void ProceduralMapAlgorithm::ConnectRooms(const std::vector<engine::BoundsInt>& rooms, CellSet& tilesPosition,
                                          CellSet& tilesCorridor) {
    if (rooms.empty()) {
        // The chain starts at a room drawn from the list; an empty list has none to start from.
        engine::Log::Error("ConnectRooms: the partition gave no room; nothing is connected");
        return;
    }
    // FindNearestRoom over the pending rooms, with their centres worked out once and the square
    // root taken only for a candidate whose squared distance beats the best so far: the root
    // never decreases, so the same rooms win and ties still keep the earlier room.
    std::vector<engine::BoundsInt> pending = rooms;
    std::vector<engine::Vec2> centres;
    centres.reserve(pending.size());
    for (const engine::BoundsInt& room : pending) centres.push_back(BoxCenter(room));
    engine::BoundsInt currentRoom =
        rooms[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(rooms.size())))];
    auto currentAt = static_cast<std::size_t>(std::find(pending.begin(), pending.end(), currentRoom) - pending.begin());
    while (!pending.empty()) {
        // The nearest room was found as the first of its equals, so this is its first equal entry.
        if (currentAt < pending.size()) {
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(currentAt));
            centres.erase(centres.begin() + static_cast<std::ptrdiff_t>(currentAt));
        }
        const engine::Vec2 centre = BoxCenter(currentRoom);
        float best = 2147483648.0f;
        float bestSquared = std::numeric_limits<float>::infinity();
        engine::BoundsInt nearest = currentRoom;
        std::size_t nearestAt = pending.size();
        for (std::size_t i = 0; i < pending.size(); ++i) {
            const engine::Vec2 d = centre - centres[i];
            const float squared = d.x * d.x + d.y * d.y;
            if (squared >= bestSquared || pending[i] == currentRoom) continue;
            const float distance = std::sqrt(squared);
            if (distance < best) {
                best = distance;
                bestSquared = squared;
                nearest = pending[i];
                nearestAt = i;
            }
        }
        for (engine::Vec2i cell : Connect2Position(BoxCenterCell(currentRoom), BoxCenterCell(nearest))) {
            // A path has no repeated cell, so testing while adding equals testing the whole path first.
            if (tilesPosition.insert(cell)) tilesCorridor.insert(cell);
        }
        currentRoom = nearest;
        currentAt = nearestAt;
    }
}

engine::BoundsInt ProceduralMapAlgorithm::FindNearestRoom(const std::vector<engine::BoundsInt>& rooms,
                                                          const engine::BoundsInt& room) {
    float best = 2147483648.0f;
    const engine::BoundsInt* nearest = &room;
    const engine::Vec2 center = BoxCenter(room);
    for (const engine::BoundsInt& candidate : rooms) {
        if (candidate == room) continue;
        const float distance = engine::Vec2::Distance(center, BoxCenter(candidate));
        if (distance < best) {
            best = distance;
            nearest = &candidate;
        }
    }
    return *nearest;
}

std::vector<engine::Vec2i> ProceduralMapAlgorithm::Connect2Position(engine::Vec2i posStart, engine::Vec2i posEnd) {
    std::vector<engine::Vec2i> path;
    path.reserve(static_cast<std::size_t>(std::abs(static_cast<std::int64_t>(posEnd.x) - posStart.x) +
                                          std::abs(static_cast<std::int64_t>(posEnd.y) - posStart.y) + 1));
    engine::Vec2i cell = posStart;
    path.push_back(cell);
    while (cell != posEnd) {
        if (cell.x != posEnd.x)
            cell.x = StepToward(cell.x, posEnd.x);
        else
            cell.y = StepToward(cell.y, posEnd.y);
        path.push_back(cell);
    }
    return path;
}

}  // namespace ProceduralMap
