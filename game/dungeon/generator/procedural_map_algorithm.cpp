#include "game/dungeon/generator/procedural_map_algorithm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
    engine::Random::Stream random;
    out.insert(start);
    engine::Vec2i walker = start;
    for (int t = 0; t < times; ++t) {
        for (int s = 0; s < step; ++s) {
            walker += Direction2D::BasicDir[static_cast<std::size_t>(random.Range(0, 4))];
            if (!bounded || Inside(walker, roomMin, roomMax)) out.insert(walker);
        }
        if (resetStart) walker = start;
    }
}

// The same bounded walk into a floor whose dense area holds the start and the whole bounds:
// random state, walker and the set's counters all stay in registers through the walk.
void WalkIntoDense(CellSet& out, engine::Vec2i start, int step, int times, bool resetStart, engine::Vec2i roomMin,
                   engine::Vec2i roomMax) {
    const std::int64_t steps = std::int64_t{std::max(step, 0)} * std::max(times, 0);
    const std::int64_t area = roomMin.x > roomMax.x || roomMin.y > roomMax.y
                                  ? 0
                                  : (std::int64_t{roomMax.x} - roomMin.x + 1) * (std::int64_t{roomMax.y} - roomMin.y + 1);
    out.FillDense(static_cast<std::size_t>(1 + std::min(steps, area)), [&](CellSet::DenseFill& add) {
        // The walker carries its flat index along; steps off the area make a garbage index,
        // which is never used as such since those cells are not kept.
        const std::size_t stride = static_cast<std::size_t>(add.Stride());
        const std::array<std::size_t, 4> offsets{stride, 1, std::size_t{0} - stride, std::size_t{0} - 1};
        // Inside the bounds, as unsigned distances from their low corner.
        const bool any = area > 0;
        const auto spanX = static_cast<std::uint32_t>(roomMax.x) - static_cast<std::uint32_t>(roomMin.x);
        const auto spanY = static_cast<std::uint32_t>(roomMax.y) - static_cast<std::uint32_t>(roomMin.y);
        const auto lowX = static_cast<std::uint32_t>(roomMin.x), lowY = static_cast<std::uint32_t>(roomMin.y);
        engine::Random::Stream random;
        const std::size_t startAt = add.IndexOf(start);
        add(start);
        engine::Vec2i at = start;
        std::size_t index = startAt;
        for (int t = 0; t < times; ++t) {
            for (int s = 0; s < step; ++s) {
                const auto d = static_cast<std::size_t>(random.Range(0, 4));
                at += Direction2D::BasicDir[d];
                index += offsets[d];
                // No branch: whether a step stays inside is a coin toss near the bounds.
                const bool inside = any & (static_cast<std::uint32_t>(at.x) - lowX <= spanX) &
                                    (static_cast<std::uint32_t>(at.y) - lowY <= spanY);
                add.AddAt(at, index, inside);
            }
            if (resetStart) at = start, index = startAt;
        }
    });
}

// Fills `joined` with the cells of `walk` that are joined to `start` by their sides through
// cells of `walk`.
void FindJoined(const CellSet& walk, engine::Vec2i start, CellSet& joined) {
    thread_local std::vector<engine::Vec2i> open;
    open.clear();
    if (!walk.contains(start) || !joined.insert(start)) return;
    open.push_back(start);
    while (!open.empty()) {
        const engine::Vec2i cell = open.back();
        open.pop_back();
        for (engine::Vec2i dir : Direction2D::BasicDir) {
            const engine::Vec2i next = cell + dir;
            if (walk.contains(next) && joined.insert(next)) open.push_back(next);
        }
    }
}

// One room's bounded walk, of which only the cells joined to its start by their sides join the
// floor, in the walk's order. A walk that leaves its bounds and comes back in may reach cells
// cut off from the rest of the room; kept, they would be floor that no one can get to. The walk
// still makes every draw. With `dense`, the floor's flat index holds the start and the bounds.
void WalkRoom(CellSet& floor, engine::Vec2i start, int step, int times, bool resetStart, engine::Vec2i roomMin,
              engine::Vec2i roomMax, bool dense) {
    thread_local CellSet walk, joined;
    walk.clear();
    joined.clear();
    if (dense) {
        // The room's own flat index over its bounds and start.
        const bool any = roomMin.x <= roomMax.x && roomMin.y <= roomMax.y;
        const int x0 = any ? std::min(roomMin.x, start.x) : start.x, y0 = any ? std::min(roomMin.y, start.y) : start.y;
        const int x1 = any ? std::max(roomMax.x, start.x) : start.x, y1 = any ? std::max(roomMax.y, start.y) : start.y;
        walk.UseDenseArea(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
        joined.UseDenseArea(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
        WalkIntoDense(walk, start, step, times, resetStart, roomMin, roomMax);
        FindJoined(walk, start, joined);
        floor.FillDense(walk.size(), [&](CellSet::DenseFill& add) {
            for (engine::Vec2i cell : walk) add(cell, joined.contains(cell));
        });
        return;
    }
    WalkInto(walk, start, step, times, resetStart, roomMin, roomMax, true);
    FindJoined(walk, start, joined);
    for (engine::Vec2i cell : walk)
        if (joined.contains(cell)) floor.insert(cell);
}

// FindNearestRoom over the pending rooms of the chain, in their list order. Centres are worked
// out once and kept as columns padded to a whole block, so the squared distances of a block and
// their running minimum are plain lane-wise arithmetic without a branch. The winner is then the
// first room whose distance (the square root, as FindNearestRoom compares) equals the least.
class NearestSearch {
public:
    static constexpr std::size_t kBlock = 4;
    using Lanes = float __attribute__((vector_size(kBlock * sizeof(float))));

    explicit NearestSearch(const std::vector<engine::BoundsInt>& rooms) : rooms_(rooms) {
        order_.resize(rooms.size());
        xs_.resize(Padded(rooms.size()));
        ys_.resize(xs_.size());
        squared_.resize(xs_.size());
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            order_[i] = static_cast<std::uint32_t>(i);
            const engine::Vec2 c = BoxCenter(rooms[i]);
            xs_[i] = c.x;
            ys_[i] = c.y;
        }
        Pad();
    }

    bool empty() const { return order_.empty(); }
    std::size_t size() const { return order_.size(); }
    const engine::BoundsInt& room(std::size_t at) const { return rooms_[order_[at]]; }

    std::size_t FirstEqual(const engine::BoundsInt& box) const {
        for (std::size_t i = 0; i < order_.size(); ++i)
            if (room(i) == box) return i;
        return order_.size();
    }
    void Remove(std::size_t at) {
        if (at >= order_.size()) return;
        order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(at));
        xs_.erase(xs_.begin() + static_cast<std::ptrdiff_t>(at));
        ys_.erase(ys_.begin() + static_cast<std::ptrdiff_t>(at));
        xs_.resize(Padded(order_.size()));
        ys_.resize(xs_.size());
        Pad();
    }

    // The index of the nearest pending room other than `from`, or size() when none is taken.
    std::size_t Nearest(const engine::BoundsInt& from) {
        const engine::Vec2 c = BoxCenter(from);
        const std::size_t blocks = xs_.size() / kBlock;
        const Lanes cx = Broadcast(c.x), cy = Broadcast(c.y);
        Lanes least = Broadcast(std::numeric_limits<float>::infinity());
        for (std::size_t b = 0; b < blocks; ++b) {
            const Lanes dx = cx - Load(xs_.data() + b * kBlock), dy = cy - Load(ys_.data() + b * kBlock);
            const Lanes sq = dx * dx + dy * dy;
            std::memcpy(squared_.data() + b * kBlock, &sq, sizeof sq);
            least = sq < least ? sq : least;
        }
        float m = least[0];
        for (std::size_t j = 1; j < kBlock; ++j) m = least[j] < m ? least[j] : m;
        // A pending room equal to `from` (a repeated room) sits at distance 0 and must be passed
        // over: leave that case to the plain search.
        if (!(m > 0.0f)) return PlainNearest(from);
        const float distance = std::sqrt(m);
        if (!(distance < 2147483648.0f)) return order_.size();
        // Rounding can give a larger square the same root: the first such room wins.
        const float near = m * (1.0f + 1e-6f);
        for (std::size_t i = 0; i < order_.size(); ++i)
            if (squared_[i] <= near && std::sqrt(squared_[i]) == distance) return i;
        return order_.size();
    }

private:
    static Lanes Broadcast(float v) { return Lanes{} + v; }
    static Lanes Load(const float* at) {
        Lanes v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    static std::size_t Padded(std::size_t n) { return (n + kBlock - 1) / kBlock * kBlock; }
    // Padding lanes lie so far off that their squares are infinite: never the least.
    void Pad() {
        for (std::size_t i = order_.size(); i < xs_.size(); ++i) xs_[i] = ys_[i] = 1e30f;
        squared_.resize(xs_.size());
    }
    std::size_t PlainNearest(const engine::BoundsInt& from) const {
        const engine::Vec2 c = BoxCenter(from);
        float best = 2147483648.0f;
        std::size_t at = order_.size();
        for (std::size_t i = 0; i < order_.size(); ++i) {
            if (room(i) == from) continue;
            const float dx = c.x - xs_[i], dy = c.y - ys_[i];
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (distance < best) {
                best = distance;
                at = i;
            }
        }
        return at;
    }

    const std::vector<engine::BoundsInt>& rooms_;
    std::vector<std::uint32_t> order_;
    std::vector<float> xs_, ys_, squared_;
};

// The cells [lo, hi] (inclusive) that every room's walk and every path may touch.
struct CellArea {
    std::int64_t x0, y0, x1, y1;
    void Take(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
        if (ax > bx || ay > by) return;
        x0 = std::min(x0, ax), y0 = std::min(y0, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
    }
    // Whether the area is small enough for a flat index and its corners are ints.
    bool FitsFlat(std::int64_t most) const {
        constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        if (x0 < lo || y0 < lo || x1 > hi || y1 > hi) return false;
        const std::int64_t w = x1 - x0 + 1, h = y1 - y0 + 1;
        return w <= most && h <= most && w * h <= most;
    }
};

int StepToward(int from, int to) { return from < to ? from + 1 : from - 1; }

// Visits the cells of Connect2Position's path in order, without making the list.
template <class Visit>
void LayPath(engine::Vec2i from, engine::Vec2i to, Visit&& visit) {
    engine::Vec2i cell = from;
    visit(cell);
    while (cell.x != to.x) {
        cell.x = StepToward(cell.x, to.x);
        visit(cell);
    }
    while (cell.y != to.y) {
        cell.y = StepToward(cell.y, to.y);
        visit(cell);
    }
}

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
    engine::Random::Stream random;
    for (int t = 0; t < times; ++t) {
        const engine::Vec2i dir = Direction2D::BasicDir[static_cast<std::size_t>(random.Range(0, 4))];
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
    // First in, first out over a vector: the head only moves on, and the vector keeps its room
    // from one level to the next.
    thread_local std::vector<engine::BoundsInt> queue;
    queue.clear();
    queue.push_back(splitRoom);
    engine::Random::Stream random;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const engine::BoundsInt room = queue[head];
        const int x = room.position.x, y = room.position.y, width = room.size.x, height = room.size.y;
        if (width < minSize || height < minSize) continue;
        const bool tall = height >= m2;
        const bool wide = width >= m2;
        if (!tall && !wide) {
            results.push_back(room);
            continue;
        }
        const bool horizontal = tall && wide ? random.Value() < 0.5f : tall;
        if (horizontal) {
            const int k = random.Range(1, height);
            queue.push_back(MakeBox(x, y, width, k));
            queue.push_back(MakeBox(x, y + k, width, height - k));
        } else {
            const int k = random.Range(1, width);
            queue.push_back(MakeBox(x, y, k, height));
            queue.push_back(MakeBox(x + k, y, width - k, height));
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
    CellSet floor;
    BSFRandomWalkGenerate(position, size, minSize, space, step, times, resetStart, rooms, tilesCorridor, floor);
    return floor;
}

void ProceduralMapAlgorithm::BSFRandomWalkGenerate(engine::Vec2i position, engine::Vec2i size, int minSize, int space,
                                                   int step, int times, bool resetStart,
                                                   std::vector<engine::BoundsInt>& rooms, CellSet& tilesCorridor,
                                                   CellSet& floor) {
    floor.clear();
    BinarySplit(rooms, MakeBox(position.x, position.y, size.x, size.y), minSize);
    // Walks keep to their bounds and paths run between room centres inside the box: index all
    // of it flat in the floor and the corridor set, unless it is too big for a bit per cell.
    CellArea area{position.x, position.y, std::int64_t{position.x} + size.x - 1, std::int64_t{position.y} + size.y - 1};
    for (const engine::BoundsInt& room : rooms) {
        area.Take(room.xMin(), room.yMin(), room.xMax(), room.yMax());
        area.Take(std::int64_t{room.xMin()} + space, std::int64_t{room.yMin()} + space,
                  std::int64_t{room.xMax()} - space, std::int64_t{room.yMax()} - space);
    }
    const bool dense = !rooms.empty() && area.FitsFlat(kMaxDenseFloorArea);
    if (dense) {
        const int x0 = static_cast<int>(area.x0), y0 = static_cast<int>(area.y0);
        const int w = static_cast<int>(area.x1 - area.x0 + 1), h = static_cast<int>(area.y1 - area.y0 + 1);
        floor.UseDenseArea(x0, y0, w, h);
        tilesCorridor.UseDenseArea(x0, y0, w, h);
    }
    for (const engine::BoundsInt& room : rooms) {
        engine::Vec2i roomMin{room.xMin(), room.yMin()};
        engine::Vec2i roomMax{room.xMax(), room.yMax()};
        if (space != 0) {
            roomMin += engine::Vec2i{space, space};
            roomMax = roomMax - engine::Vec2i{space, space};
        }
        WalkRoom(floor, BoxCenterCell(room), step, times, resetStart, roomMin, roomMax, dense);
    }
    ConnectRooms(rooms, floor, tilesCorridor);
}

void ProceduralMapAlgorithm::ConnectRooms(const std::vector<engine::BoundsInt>& rooms, CellSet& tilesPosition,
                                          CellSet& tilesCorridor) {
    if (rooms.empty()) {
        // The chain starts at a room drawn from the list; an empty list has none to start from.
        engine::Log::Error("ConnectRooms: the partition gave no room; nothing is connected");
        return;
    }
    NearestSearch search(rooms);
    engine::Vec2i lo = BoxCenterCell(rooms.front()), hi = lo;
    for (const engine::BoundsInt& room : rooms) {
        const engine::Vec2i c = BoxCenterCell(room);
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    // Every path keeps to the box around the centres; where both sets index it flat, path cells
    // go in without a per-cell test for the flat area.
    const bool dense =
        tilesPosition.InDenseArea(lo.x, lo.y, hi.x, hi.y) && tilesCorridor.InDenseArea(lo.x, lo.y, hi.x, hi.y);
    engine::BoundsInt currentRoom =
        rooms[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(rooms.size())))];
    std::size_t currentAt = search.FirstEqual(currentRoom);
    while (!search.empty()) {
        // The nearest room was found as the first of its equals, so this is its first equal entry.
        search.Remove(currentAt);
        const std::size_t nearestAt = search.Nearest(currentRoom);
        const engine::BoundsInt nearest = nearestAt < search.size() ? search.room(nearestAt) : currentRoom;
        const engine::Vec2i from = BoxCenterCell(currentRoom), to = BoxCenterCell(nearest);
        // A path has no repeated cell, so testing while adding equals testing the whole path first.
        if (dense) {
            const auto length = static_cast<std::size_t>(std::abs(std::int64_t{to.x} - from.x) +
                                                         std::abs(std::int64_t{to.y} - from.y) + 1);
            tilesPosition.FillDense(length, [&](auto& addFloor) {
                tilesCorridor.FillDense(length, [&](auto& addCorridor) {
                    LayPath(from, to, [&](engine::Vec2i cell) {
                        if (addFloor(cell)) addCorridor(cell);
                    });
                });
            });
        } else {
            LayPath(from, to, [&](engine::Vec2i cell) {
                if (tilesPosition.insert(cell)) tilesCorridor.insert(cell);
            });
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
