#pragma once
// A plain model of the room-box level build, written the straightforward way: an ordered vector
// with a hash set beside it for every set of cells, a first-in first-out queue for the partition,
// a path vector per corridor, and marks read neighbour by neighbour. It draws from the shared
// random source in the same order as the generator, so a seeded run of either gives the same
// level and leaves the source in the same state. The equivalence test holds the generator to it.
#include <cstdint>
#include <deque>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "game/dungeon/generator/tile_id.h"
#include "game/dungeon/generator/tile_palette.h"
#include "game/dungeon/generator/wall_types_helper.h"

namespace plain {

using engine::BoundsInt;
using engine::Vec2i;
using engine::Vec3i;

// Cells in the order they first came in.
class Cells {
public:
    bool Add(Vec2i c) {
        if (!index_.insert(Key(c)).second) return false;
        order_.push_back(c);
        return true;
    }
    bool Has(Vec2i c) const { return index_.count(Key(c)) != 0; }
    const std::vector<Vec2i>& order() const { return order_; }

private:
    static std::uint64_t Key(Vec2i c) {
        return (std::uint64_t{static_cast<std::uint32_t>(c.x)} << 32) | static_cast<std::uint32_t>(c.y);
    }
    std::vector<Vec2i> order_;
    std::unordered_set<std::uint64_t> index_;
};

inline const Vec2i kBasic[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
inline const Vec2i kEight[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

inline Vec2i RandomDir() { return kBasic[engine::Random::Range(0, 4)]; }

inline BoundsInt Box(int x, int y, int w, int h) { return BoundsInt({x, y, 0}, {w, h, 0}); }
inline engine::Vec2 Centre(const BoundsInt& b) { return {b.position.x + b.size.x / 2.0f, b.position.y + b.size.y / 2.0f}; }
inline Vec2i CentreCell(const BoundsInt& b) {
    const engine::Vec2 c = Centre(b);
    return {static_cast<int>(c.x), static_cast<int>(c.y)};
}

// The walk's own cells; a bounded walk keeps a reached cell only inside [lo, hi].
inline Cells Walk(Vec2i start, int step, int times, bool reset, bool bounded = false, Vec2i lo = {}, Vec2i hi = {}) {
    Cells cells;
    cells.Add(start);
    Vec2i at = start;
    for (int t = 0; t < times; ++t) {
        for (int s = 0; s < step; ++s) {
            at = at + RandomDir();
            if (!bounded || (lo.x <= at.x && at.x <= hi.x && lo.y <= at.y && at.y <= hi.y)) cells.Add(at);
        }
        if (reset) at = start;
    }
    return cells;
}

// The cells of `cells` joined to `start` by their sides through cells of `cells`, in order.
inline Cells Joined(const Cells& cells, Vec2i start) {
    Cells reached;
    if (!cells.Has(start)) return reached;
    reached.Add(start);
    std::deque<Vec2i> open{start};
    while (!open.empty()) {
        const Vec2i c = open.front();
        open.pop_front();
        for (Vec2i d : kBasic)
            if (cells.Has(c + d) && reached.Add(c + d)) open.push_back(c + d);
    }
    Cells kept;
    for (Vec2i c : cells.order())
        if (reached.Has(c)) kept.Add(c);
    return kept;
}

inline void Merge(Cells& into, const Cells& from) {
    for (Vec2i c : from.order()) into.Add(c);
}

inline Cells CorridorFirst(Vec2i start, int length, int count, int step, int times) {
    Cells floor, ends;
    floor.Add(start);
    ends.Add(start);
    Vec2i at = start;
    for (int t = 0; t < count; ++t) {
        const Vec2i dir = RandomDir();
        for (int s = 0; s < length; ++s) {
            at = at + dir;
            floor.Add(at);
        }
        ends.Add(at);
    }
    for (Vec2i end : ends.order()) Merge(floor, Walk(end, step, times, true));
    return floor;
}

inline std::vector<BoundsInt> Split(BoundsInt whole, int minSize) {
    std::vector<BoundsInt> rooms;
    std::deque<BoundsInt> queue{whole};
    while (!queue.empty()) {
        const BoundsInt b = queue.front();
        queue.pop_front();
        const int x = b.position.x, y = b.position.y, w = b.size.x, h = b.size.y;
        if (w < minSize || h < minSize) continue;
        bool horizontal;
        if (h >= 2 * minSize && w >= 2 * minSize)
            horizontal = engine::Random::Value() < 0.5f;
        else if (h >= 2 * minSize)
            horizontal = true;
        else if (w >= 2 * minSize)
            horizontal = false;
        else {
            rooms.push_back(b);
            continue;
        }
        if (horizontal) {
            const int k = engine::Random::Range(1, h);
            queue.push_back(Box(x, y, w, k));
            queue.push_back(Box(x, y + k, w, h - k));
        } else {
            const int k = engine::Random::Range(1, w);
            queue.push_back(Box(x, y, k, h));
            queue.push_back(Box(x + k, y, w - k, h));
        }
    }
    return rooms;
}

inline BoundsInt Nearest(const std::vector<BoundsInt>& rooms, const BoundsInt& room) {
    float best = 2147483648.0f;
    BoundsInt nearest = room;
    for (const BoundsInt& candidate : rooms) {
        if (candidate == room) continue;
        const float d = engine::Vec2::Distance(Centre(room), Centre(candidate));
        if (d < best) {
            best = d;
            nearest = candidate;
        }
    }
    return nearest;
}

inline std::vector<Vec2i> Path(Vec2i from, Vec2i to) {
    std::vector<Vec2i> path{from};
    Vec2i at = from;
    while (!(at == to)) {
        if (at.x != to.x)
            at.x += at.x < to.x ? 1 : -1;
        else
            at.y += at.y < to.y ? 1 : -1;
        path.push_back(at);
    }
    return path;
}

inline void Connect(const std::vector<BoundsInt>& rooms, Cells& floor, Cells& corridor) {
    std::vector<BoundsInt> pending = rooms;
    BoundsInt current = rooms[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(rooms.size())))];
    while (!pending.empty()) {
        for (auto it = pending.begin(); it != pending.end(); ++it)
            if (*it == current) {
                pending.erase(it);
                break;
            }
        const BoundsInt next = Nearest(pending, current);
        std::vector<Vec2i> fresh;
        for (Vec2i c : Path(CentreCell(current), CentreCell(next)))
            if (!floor.Has(c)) fresh.push_back(c);
        for (Vec2i c : fresh) {
            corridor.Add(c);
            floor.Add(c);
        }
        current = next;
    }
}

struct Level {
    Cells floor;
    std::vector<BoundsInt> rooms;
    Cells corridor;
};

// The box at start of side `box`, cut into rooms of at least minSize (both at least 1 and
// box >= minSize), a bounded walk in every room inset by space of which only the cells joined
// to its start are kept, and the chain of corridors.
inline Level RoomBox(Vec2i start, int box, int minSize, int space, int step, int times, bool reset) {
    Level level;
    level.rooms = Split(Box(start.x, start.y, box, box), minSize);
    for (const BoundsInt& r : level.rooms) {
        Vec2i lo{r.position.x, r.position.y};
        Vec2i hi{r.position.x + r.size.x, r.position.y + r.size.y};
        if (space != 0) {
            lo = lo + Vec2i{space, space};
            hi = hi - Vec2i{space, space};
        }
        Merge(level.floor, Joined(Walk(CentreCell(r), step, times, reset, true, lo, hi), CentreCell(r)));
    }
    Connect(level.rooms, level.floor, level.corridor);
    return level;
}

inline int Mark(const Cells& floor, Vec2i wall) {
    int mark = 0;
    for (Vec2i d : kEight) mark = mark * 2 + (floor.Has(wall + d) ? 1 : 0);
    return mark;
}

inline std::vector<Vec3i> Walls(const Cells& floor) {
    std::vector<Vec3i> walls;
    Cells seen;
    for (Vec2i f : floor.order())
        for (Vec2i d : kEight) {
            const Vec2i c = f + d;
            if (!floor.Has(c) && seen.Add(c)) walls.emplace_back(c.x, c.y, Mark(floor, c));
        }
    return walls;
}

using ProceduralMap::TileId;
using Variants = ProceduralMap::TileVariants<TileId>;
using Palette = ProceduralMap::TilePalette<TileId>;

inline TileId Variant(const Variants& v) {
    if (v.TileBases.empty()) return TileId::None();
    if (v.TileBases.size() == 1) return v.TileBases[0];
    return v.TileBases[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(v.TileBases.size())))];
}

inline TileId TileOfMark(const Palette& p, int mark) {
    using H = ProceduralMap::WallTypesHelper;
    int projection = 0;
    for (int bit : {128, 32, 8, 2}) projection = projection * 2 + ((mark & bit) != 0 ? 1 : 0);
    const std::pair<const ProceduralMap::MarkTable*, const Variants*> straight[] = {
        {&H::wallTop, &p.topWall},
        {&H::wallSideLeft, &p.sideLeftWall},
        {&H::wallSideRight, &p.sideRightWall},
        {&H::wallBottm, &p.bottomWall},
        {&H::wallFull, &p.wallFull}};
    const std::pair<const ProceduralMap::MarkTable*, const Variants*> eight[] = {
        {&H::wallInnerCornerDownLeft, &p.wallInnerCornerDownLeft},
        {&H::wallInnerCornerDownRight, &p.wallInnerCornerDownRight},
        {&H::wallDiagonalCornerDownLeft, &p.wallDiagonalCornerDownLeft},
        {&H::wallDiagonalCornerDownRight, &p.wallDiagonalCornerDownRight},
        {&H::wallDiagonalCornerUpLeft, &p.wallDiagonalCornerUpLeft},
        {&H::wallDiagonalCornerUpRight, &p.wallDiagonalCornerUpRight},
        {&H::wallFullEightDirections, &p.wallFullEightDirections},
        {&H::wallBottmEightDirections, &p.wallBottmEightDirections}};
    TileId tile = TileId::None();
    for (auto [table, variants] : straight)
        if (table->contains(projection)) tile = Variant(*variants);
    for (auto [table, variants] : eight)
        if (table->contains(mark)) tile = Variant(*variants);
    return tile;
}

// Floor tiles first, then wall tiles, as a generator paints them.
struct Painted {
    std::vector<TileId> floorTiles;
    std::vector<TileId> wallTiles;
};

inline Painted Paint(const Palette& p, const Cells& floor, const std::vector<Vec3i>& walls) {
    Painted out;
    for (std::size_t i = 0; i < floor.order().size(); ++i) out.floorTiles.push_back(Variant(p.floorTile));
    for (const Vec3i& w : walls) out.wallTiles.push_back(TileOfMark(p, w.z));
    return out;
}

}  // namespace plain
