/*
 * Keeps painted tiles in a hash map from cell to shared tile and draws those in view. Awake,
 * SetTile and SetTiles share one batch path; that path and ClearAllTiles end in Changed, which
 * raises the version, marks the cached box stale and calls the listeners. Draw, cellBounds and
 * WorldBounds read the box, which is rebuilt on the first use after a change. Box arithmetic runs
 * in 64 bits because cells may lie at either end of the int range. The JSON reader at the end
 * produces the paints that Awake applies.
 */
#include "engine/render/tilemap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"

namespace engine {
namespace {
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Compares all three axes, so the sorted result does not depend on the hash map's iteration order.
bool RowOrder(const Vec3i& a, const Vec3i& b) {
    if (a.y != b.y) return a.y < b.y;
    if (a.x != b.x) return a.x < b.x;
    return a.z < b.z;
}
}  // namespace

// Flattens the paints into one batch, so listeners hear of the whole painting once. SetTiles
// applies the batch in order: where paints overlap the later one wins, and within a paint the
// rectangles come after the single cells.
void Tilemap::Awake() {
    std::vector<Vec3i> cells;
    std::vector<std::shared_ptr<TileBase>> list;
    for (const TilePaint& p : tiles) {
        for (Vec2i c : p.cells) {
            cells.emplace_back(c);
            list.push_back(p.tile);
        }
        // The max edges are exclusive: x from 0 up to 8 and y from 0 up to 6 paint 48 cells.
        for (const BoundsInt& r : p.rects)
            for (int y = r.yMin(); y < r.yMax(); ++y)
                for (int x = r.xMin(); x < r.xMax(); ++x) {
                    cells.emplace_back(x, y, r.position.z);
                    list.push_back(p.tile);
                }
    }
    if (!cells.empty()) SetTiles(cells, list);
}

void Tilemap::SetTile(Vec3i cell, std::shared_ptr<TileBase> tile) { SetTiles({cell}, {std::move(tile)}); }

void Tilemap::SetTiles(const std::vector<Vec3i>& cells, const std::vector<std::shared_ptr<TileBase>>& tileList) {
    if (cells.size() != tileList.size())
        Log::Error("Tilemap " + (gameObject() ? gameObject()->path() : std::string("?")) + ": " +
                   std::to_string(cells.size()) + " cells for " + std::to_string(tileList.size()) + " tiles");
    std::size_t n = std::min(cells.size(), tileList.size());
    std::vector<Vec3i> touched;
    touched.reserve(n);
    // Entries apply in order, so when a cell is listed twice the last tile stays and the cell
    // appears in the touched list for each entry that changed it.
    for (std::size_t i = 0; i < n; ++i) {
        auto it = cells_.find(cells[i]);
        if (tileList[i]) {
            // Tiles are compared by identity, not content. Repainting the same object is no
            // change, so it neither raises the version nor wakes the listeners.
            if (it != cells_.end() && it->second == tileList[i]) continue;
            cells_[cells[i]] = tileList[i];
        } else {
            // Clearing a cell that is already empty is no change either.
            if (it == cells_.end()) continue;
            cells_.erase(it);
        }
        touched.push_back(cells[i]);
    }
    if (!touched.empty()) Changed(touched);
}

std::shared_ptr<TileBase> Tilemap::GetTile(Vec3i cell) const {
    auto it = cells_.find(cell);
    return it == cells_.end() ? nullptr : it->second;
}

void Tilemap::ClearAllTiles() {
    if (cells_.empty()) return;
    // Collected before the map is emptied, since the listeners must be told which cells were lost.
    std::vector<Vec3i> touched = GetUsedCells();
    cells_.clear();
    Changed(touched);
}

std::vector<Vec3i> Tilemap::GetUsedCells() const {
    std::vector<Vec3i> out;
    out.reserve(cells_.size());
    for (auto& [c, t] : cells_) out.push_back(c);
    std::sort(out.begin(), out.end(), RowOrder);
    return out;
}

// Rebuilds the cached box only when a change has marked it stale. It is const for callers, and the
// cache fields are mutable for that reason.
const Tilemap::CellBox& Tilemap::box() const {
    if (!boundsDirty_) return box_;
    boundsDirty_ = false;
    // The default has hi one below lo on each axis, so a map without cells gets a box of size 0.
    box_ = {};
    bool first = true;
    for (auto& [c, t] : cells_) {
        const long long at[3] = {c.x, c.y, c.z};
        for (int k = 0; k < 3; ++k) {
            // The first cell seeds both ends. Starting from 0 instead would pull the origin into
            // the box: cells at x 5 and 7 must give 5 to 7, not 0 to 7.
            box_.lo[k] = first ? at[k] : std::min(box_.lo[k], at[k]);
            box_.hi[k] = first ? at[k] : std::max(box_.hi[k], at[k]);
        }
        first = false;
    }
    return box_;
}

BoundsInt Tilemap::cellBounds() const {
    if (cells_.empty()) return {};
    const CellBox& b = box();
    auto size = [&](int k) {
        // Both ends are inclusive, hence the + 1. The second term keeps lo + size within an int:
        // for lo 2147483640 and hi 2147483647 there are 8 cells, but the size is cut to 7.
        long long n = std::min(b.hi[k] - b.lo[k] + 1, static_cast<long long>(std::numeric_limits<int>::max()) - b.lo[k]);
        // With a negative lo the span itself can exceed an int, so it is cut once more before the
        // cast.
        return static_cast<int>(std::min(n, static_cast<long long>(std::numeric_limits<int>::max())));
    };
    return BoundsInt(Vec3i(static_cast<int>(b.lo[0]), static_cast<int>(b.lo[1]), static_cast<int>(b.lo[2])),
                     Vec3i(size(0), size(1), size(2)));
}

// The cell's z does not move the point; it only orders layers when drawing.
Vec3 Tilemap::CellToWorld(Vec3i cell) const {
    return gameObject()->TransformPoint({cell.x * cellSize.x, cell.y * cellSize.y, 0});
}

Vec3 Tilemap::GetCellCenterWorld(Vec3i cell) const {
    return gameObject()->TransformPoint({(cell.x + 0.5f) * cellSize.x, (cell.y + 0.5f) * cellSize.y, 0});
}

Vec3i Tilemap::WorldToCell(Vec3 world) const {
    Vec3 local = gameObject()->InverseTransformPoint(world);
    auto cell = [](float v, float size) {
        // Floor, not truncation, so that cells left of the origin come out right: -0.25 with size
        // 1 gives cell -1, where a cast would give 0.
        double c = std::floor(static_cast<double>(v) / static_cast<double>(size));
        // 0 divided by a cell size of 0 is NaN, which clamp would let through to a cast with no
        // defined result.
        if (std::isnan(c)) return 0;
        return static_cast<int>(std::clamp(c, static_cast<double>(std::numeric_limits<int>::min()),
                                           static_cast<double>(std::numeric_limits<int>::max())));
    };
    return {cell(local.x, cellSize.x), cell(local.y, cellSize.y), 0};
}

// Ids count up from 1, and the map keeps them sorted, so listeners are called in the order they
// were added.
int Tilemap::AddChangeListener(ChangeListener listener) {
    int id = nextListener_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void Tilemap::RemoveChangeListener(int id) { listeners_.erase(id); }

void Tilemap::Changed(const std::vector<Vec3i>& touched) {
    // Version and box are updated before anyone is called, so a listener that asks for the bounds
    // sees the new state.
    ++version_;
    boundsDirty_ = true;
    // Works on a copy, because a listener may add or remove listeners and so upset the iteration.
    // One removed during the pass is still called in it; one added waits for the next change.
    auto listeners = listeners_;
    for (auto& [id, l] : listeners) l(touched);
}

// Gives the world rectangle that holds the map, or false when the object is rotated and no
// rectangle is worked out. An empty map gives the single point of its object's position.
bool Tilemap::WorldBounds(Vec2& min, Vec2& max) const {
    if (cells_.empty()) {
        min = max = gameObject()->position().xy();
        return true;
    }
    if (gameObject()->rotation() != 0) return false;
    const CellBox& b = box();
    // One cell of margin for sprites larger than their cell (worked out in reals: the cells may lie
    // at the ends of the int range).
    auto corner = [&](long long x, long long y) {
        return gameObject()->TransformPoint(
            {static_cast<float>(x) * cellSize.x, static_cast<float>(y) * cellSize.y, 0});
    };
    // The high side adds 2: one to reach the far edge of the last cell and one for the margin.
    // Cells 0 to 7 give corners at -1 and 9.
    Vec3 a = corner(b.lo[0] - 1, b.lo[1] - 1), c = corner(b.hi[0] + 2, b.hi[1] + 2);
    // A negative scale or cell size swaps the corners, so each axis is sorted again.
    min = {std::min(a.x, c.x), std::min(a.y, c.y)};
    max = {std::max(a.x, c.x), std::max(a.y, c.y)};
    return true;
}

void Tilemap::Draw(const WorldView& view) {
    if (cells_.empty()) return;
    GameObject* o = gameObject();
    Vec3 s = o->lossyScale();
    Vec2 scale{s.x, s.y};
    const Material* mat = sharedMaterial.get();
    auto drawCell = [&](const Vec3i& cell, const TileBase& tile) {
        auto sprite = tile.GetSprite(cell);
        if (!sprite) return;
        // The tile's own colour is multiplied with the map's, channel by channel, alpha included.
        view.DrawSprite(*sprite, GetCellCenterWorld(cell).xy(), o->rotation(), scale, Mul(tile.GetColor(cell), color), mat);
    };
    // The visible cells, one cell of margin around them, within the painted box; in 64 bits, since
    // the box may span the whole int range.
    const CellBox& b = box();
    Vec3 lo = o->InverseTransformPoint(Vec3(view.visibleMin())), hi = o->InverseTransformPoint(Vec3(view.visibleMax()));
    auto cellAt = [](float v, float size) {
        constexpr double kFar = 1e18;  // well inside long long, well outside int
        double c = std::floor(static_cast<double>(v) / static_cast<double>(size));
        return static_cast<long long>(std::isnan(c) ? 0.0 : std::clamp(c, -kFar, kFar));
    };
    // For a view from x 2.3 to 9.8, cell size 1 and a box from 0 to 7, the range is max(2 - 1, 0)
    // = 1 to min(9 + 1, 7) = 7. The inner min and max allow for a mirrored map, where the view's
    // corners swap.
    long long x0 = std::max(cellAt(std::min(lo.x, hi.x), cellSize.x) - 1, b.lo[0]);
    long long x1 = std::min(cellAt(std::max(lo.x, hi.x), cellSize.x) + 1, b.hi[0]);
    long long y0 = std::max(cellAt(std::min(lo.y, hi.y), cellSize.y) - 1, b.lo[1]);
    long long y1 = std::min(cellAt(std::max(lo.y, hi.y), cellSize.y) + 1, b.hi[1]);
    if (x0 > x1 || y0 > y1) return;
    // In floating point, since three spans of up to 2^32 cells would overflow 64 bits when
    // multiplied.
    double area = static_cast<double>(x1 - x0 + 1) * static_cast<double>(y1 - y0 + 1) *
                  static_cast<double>(b.hi[2] - b.lo[2] + 1);
    // Rows from the top down, so that a tall tile overlaps the row above it.
    if (area <= static_cast<double>(cells_.size())) {
        // Looks up each position in view when there are no more of them than painted cells. A 20
        // by 12 view of one layer costs 240 look-ups, even when 10000 cells are painted.
        for (long long z = b.lo[2]; z <= b.hi[2]; ++z)
            for (long long y = y1; y >= y0; --y)
                for (long long x = x0; x <= x1; ++x) {
                    auto it = cells_.find({static_cast<int>(x), static_cast<int>(y), static_cast<int>(z)});
                    if (it != cells_.end()) drawCell(it->first, *it->second);
                }
        return;
    }
    // Few cells in a wide view: walk the painted ones instead. The hash map has no useful order,
    // so the sort restores the one the loops above use: z upwards, y downwards, x upwards.
    std::vector<std::pair<Vec3i, const TileBase*>> visible;
    for (auto& [c, t] : cells_)
        if (c.x >= x0 && c.x <= x1 && c.y >= y0 && c.y <= y1) visible.emplace_back(c, t.get());
    std::sort(visible.begin(), visible.end(), [](auto& a, auto& b) {
        if (a.first.z != b.first.z) return a.first.z < b.first.z;
        if (a.first.y != b.first.y) return a.first.y > b.first.y;
        return a.first.x < b.first.x;
    });
    for (auto& [c, t] : visible) drawCell(c, *t);
}

void FieldIO<TilePaint>::Read(TilePaint& f, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("a tile paint must be an object with \"tile\" and \"cells\" or \"rects\"");
        return;
    }
    std::string at = ctx.path;
    // The path is extended while the tile is read, so that errors name that field, and put back
    // afterwards for the errors of this paint.
    ctx.path = at + "/tile";
    FieldIO<std::shared_ptr<TileBase>>::Read(f.tile, j.value("tile", Json()), ctx);
    ctx.path = at;
    f.cells.clear();
    for (const Json& c : j.value("cells", Json::array())) {
        // A bad cell is reported and left out; the others are still painted.
        try {
            f.cells.push_back(c.get<Vec2i>());
        } catch (const Json::exception& e) {
            ctx.Error(std::string("a cell is [x, y] within the int range: ") + e.what());
        }
    }
    f.rects.clear();
    for (const Json& r : j.value("rects", Json::array())) {
        if (!r.is_array() || r.size() != 4) {
            ctx.Error("a rect is [x, y, width, height]");
            continue;
        }
        Vec3i at(JsonToInt(r[0]), JsonToInt(r[1]), 0), size(JsonToInt(r[2]), JsonToInt(r[3]), 1);
        // Its far edge must fit an int, and a hostile rect must not ask for billions of cells.
        long long xEnd = static_cast<long long>(at.x) + size.x, yEnd = static_cast<long long>(at.y) + size.y;
        // A width or height of 0 is allowed and paints nothing. The ends are summed in 64 bits, as
        // an int sum could overflow before the test. The cell limit is 1048576, so 1024 by 1024
        // just passes.
        if (size.x < 0 || size.y < 0 || xEnd > std::numeric_limits<int>::max() || yEnd > std::numeric_limits<int>::max() ||
            static_cast<long long>(size.x) * size.y > kMaxRectCells) {
            ctx.Error("a rect must have a size of 0 or more, at most " + std::to_string(kMaxRectCells) +
                      " cells, and end within the int range");
            continue;
        }
        f.rects.emplace_back(at, size);
    }
}

// Scene data refers to the fields by these strings, so changing one breaks existing scenes.
MIMIC_REGISTER(Tilemap) {
    type.base<Renderer>()
        .field("color", &Tilemap::color)
        .field("cellSize", &Tilemap::cellSize)
        .field("tiles", &Tilemap::tiles);
}

}  // namespace engine
