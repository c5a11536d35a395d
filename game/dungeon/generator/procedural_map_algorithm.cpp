#include "game/dungeon/generator/procedural_map_algorithm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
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

// Cells of the inclusive bounds; 0 when they are empty.
std::int64_t BoundsArea(engine::Vec2i lo, engine::Vec2i hi) {
    if (lo.x > hi.x || lo.y > hi.y) return 0;
    return (std::int64_t{hi.x} - lo.x + 1) * (std::int64_t{hi.y} - lo.y + 1);
}

// The steps of a bounded walk into `add` (a RoomGrid::Fill), whose flat index holds the start
// and the whole bounds: random state, walker and counters all stay in registers. Gives whether
// the walk ever came back into its bounds onto a new cell: only then may a kept cell be cut off
// from the start, since every other kept cell is next to the one kept before it.
template <class Add>
bool WalkSteps(Add& add, engine::Vec2i start, int step, int times, bool resetStart, engine::Vec2i roomMin,
               engine::Vec2i roomMax) {
    // The walker carries its flat index along; steps off the area make a garbage index, which
    // is never used as such since those cells are not kept.
    const std::size_t stride = static_cast<std::size_t>(add.Stride());
    const std::array<std::size_t, 4> offsets{stride, 1, std::size_t{0} - stride, std::size_t{0} - 1};
    // Inside the bounds, as unsigned distances from their low corner.
    const bool any = BoundsArea(roomMin, roomMax) > 0;
    const auto spanX = static_cast<std::uint32_t>(roomMax.x) - static_cast<std::uint32_t>(roomMin.x);
    const auto spanY = static_cast<std::uint32_t>(roomMax.y) - static_cast<std::uint32_t>(roomMin.y);
    const auto lowX = static_cast<std::uint32_t>(roomMin.x), lowY = static_cast<std::uint32_t>(roomMin.y);
    engine::Random::Stream random;
    const std::size_t startAt = add.IndexOf(start);
    add(start);
    engine::Vec2i at = start;
    std::size_t index = startAt;
    bool wasInside = true, strayed = false;
    for (int t = 0; t < times; ++t) {
        for (int s = 0; s < step; ++s) {
            const auto d = static_cast<std::size_t>(random.Range(0, 4));
            at += Direction2D::BasicDir[d];
            index += offsets[d];
            // No branch: whether a step stays inside is a coin toss near the bounds.
            const bool inside = any & (static_cast<std::uint32_t>(at.x) - lowX <= spanX) &
                                (static_cast<std::uint32_t>(at.y) - lowY <= spanY);
            const bool fresh = add.AddAt(at, index, inside);
            strayed |= fresh & !wasInside;
            wasInside = inside;
        }
        if (resetStart) at = start, index = startAt, wasInside = true;
    }
    return strayed;
}

// One room's walk on a flat grid of its own over the walk's bounds and start, with a spare ring
// of cells around (so that every kept cell's side neighbours are in the grid) and a spare flag
// at the end for the cells that are not kept. Flags: 1 walked, 3 also joined to the start.
class RoomGrid {
public:
    static constexpr std::uint8_t kWalked = 1, kJoined = 3;

    void Reset(engine::Vec2i start, engine::Vec2i lo, engine::Vec2i hi) {
        const bool any = BoundsArea(lo, hi) > 0;
        x0_ = std::int64_t{any ? std::min(lo.x, start.x) : start.x} - 1;
        y0_ = std::int64_t{any ? std::min(lo.y, start.y) : start.y} - 1;
        width_ = std::int64_t{any ? std::max(hi.x, start.x) : start.x} + 2 - x0_;
        const std::int64_t height = std::int64_t{any ? std::max(hi.y, start.y) : start.y} + 2 - y0_;
        const auto cells = static_cast<std::size_t>(width_ * height);
        flags_.assign(cells + 1, 0);
        if (order_.size() < cells + 1) order_.resize(cells + 1);
        spare_ = cells;
        count_ = 0;
    }
    // The walk's view of the grid, with every pointer and counter in a local: a flag store may
    // alias anything, and members reached through the grid would be reloaded after each one.
    struct Fill {
        std::uint8_t* flags;
        engine::Vec2i* order;
        std::size_t count;
        std::int64_t x0, y0, width;
        std::size_t spare;

        std::size_t IndexOf(engine::Vec2i c) const {
            return static_cast<std::size_t>((std::int64_t{c.y} - y0) * width + (std::int64_t{c.x} - x0));
        }
        std::int64_t Stride() const { return width; }
        bool operator()(engine::Vec2i c) { return AddAt(c, IndexOf(c), true); }
        bool AddAt(engine::Vec2i c, std::size_t index, bool keep) {
            const std::size_t at = spare ^ ((index ^ spare) & (std::size_t{0} - keep));
            const bool fresh = (flags[at] == 0) & keep;
            flags[at] = 1;
            order[count] = c;
            count += fresh ? 1 : 0;
            return fresh;
        }
    };
    template <class Walk>
    void Walked(Walk&& walk) {
        Fill fill{flags_.data(), order_.data(), count_, x0_, y0_, width_, spare_};
        walk(fill);
        count_ = fill.count;
    }
    std::size_t IndexOf(engine::Vec2i c) const {
        return static_cast<std::size_t>((std::int64_t{c.y} - y0_) * width_ + (std::int64_t{c.x} - x0_));
    }
    // Marks the walked cells joined to the start by their sides through walked cells.
    void MarkJoined(engine::Vec2i start) {
        if (open_.size() < flags_.size() + 4) open_.resize(flags_.size() + 4);  // each cell once, plus 4 spare writes
        std::uint8_t* flags = flags_.data();
        std::size_t* open = open_.data();
        std::size_t top = 0;
        const auto stride = static_cast<std::size_t>(width_);
        const std::size_t from = IndexOf(start);
        flags[from] = kJoined;
        open[top++] = from;
        // No branch on whether a neighbour joins (a coin toss on a ragged walk): its flag gains
        // the joined bit only from walked, and it is written to the stack either way.
        while (top > 0) {
            const std::size_t at = open[--top];
            for (std::size_t next : {at + stride, at + 1, at - stride, at - 1}) {
                const bool joins = flags[next] == kWalked;
                flags[next] = static_cast<std::uint8_t>(flags[next] | (joins ? kJoined : 0));
                open[top] = next;
                top += joins ? 1 : 0;
            }
        }
    }
    // The walked cells in the order first reached, each with whether it is joined.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (std::size_t i = 0; i < count_; ++i) visit(order_[i], flags_[IndexOf(order_[i])] == kJoined);
    }
    std::size_t size() const { return count_; }
    std::span<const engine::Vec2i> cells() const { return {order_.data(), count_}; }

private:
    std::vector<std::uint8_t> flags_;
    std::vector<engine::Vec2i> order_;
    std::vector<std::size_t> open_;
    std::int64_t x0_ = 0, y0_ = 0, width_ = 0;
    std::size_t spare_ = 0, count_ = 0;
};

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
    if (dense) {
        thread_local RoomGrid room;
        room.Reset(start, roomMin, roomMax);
        bool strayed = false;
        room.Walked([&](RoomGrid::Fill& fill) {
            strayed = WalkSteps(fill, start, step, times, resetStart, roomMin, roomMax);
        });
        if (strayed) {
            room.MarkJoined(start);
            floor.FillDense(room.size(), [&](CellSet::DenseFill& add) {
                room.ForEach([&](engine::Vec2i cell, bool joined) { add(cell, joined); });
            });
        } else {
            floor.FillDense(room.size(), [&](CellSet::DenseFill& add) {
                for (engine::Vec2i cell : room.cells()) add(cell);
            });
        }
        return;
    }
    thread_local CellSet walk, joined;
    walk.clear();
    joined.clear();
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
