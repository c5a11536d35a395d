#include "engine/render/tilemap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/reflect/registry.h"

namespace engine {
namespace {
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
bool RowOrder(const Vec3i& a, const Vec3i& b) {
    if (a.y != b.y) return a.y < b.y;
    if (a.x != b.x) return a.x < b.x;
    return a.z < b.z;
}
}  // namespace

void Tilemap::Awake() {
    std::vector<Vec3i> cells;
    std::vector<std::shared_ptr<TileBase>> list;
    for (const TilePaint& p : tiles) {
        for (Vec2i c : p.cells) {
            cells.emplace_back(c);
            list.push_back(p.tile);
        }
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
    for (std::size_t i = 0; i < n; ++i) {
        auto it = cells_.find(cells[i]);
        if (tileList[i]) {
            if (it != cells_.end() && it->second == tileList[i]) continue;
            cells_[cells[i]] = tileList[i];
        } else {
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

BoundsInt Tilemap::cellBounds() const {
    if (!boundsDirty_) return bounds_;
    boundsDirty_ = false;
    if (cells_.empty()) return bounds_ = {};
    Vec3i lo = cells_.begin()->first, hi = lo;
    for (auto& [c, t] : cells_) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    return bounds_ = BoundsInt(lo, Vec3i(hi.x - lo.x + 1, hi.y - lo.y + 1, hi.z - lo.z + 1));
}

Vec3 Tilemap::CellToWorld(Vec3i cell) const {
    return gameObject()->TransformPoint({cell.x * cellSize.x, cell.y * cellSize.y, 0});
}

Vec3 Tilemap::GetCellCenterWorld(Vec3i cell) const {
    return gameObject()->TransformPoint({(cell.x + 0.5f) * cellSize.x, (cell.y + 0.5f) * cellSize.y, 0});
}

Vec3i Tilemap::WorldToCell(Vec3 world) const {
    Vec3 local = gameObject()->InverseTransformPoint(world);
    return {static_cast<int>(std::floor(local.x / cellSize.x)), static_cast<int>(std::floor(local.y / cellSize.y)), 0};
}

int Tilemap::AddChangeListener(ChangeListener listener) {
    int id = nextListener_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void Tilemap::RemoveChangeListener(int id) { listeners_.erase(id); }

void Tilemap::Changed(const std::vector<Vec3i>& touched) {
    ++version_;
    boundsDirty_ = true;
    auto listeners = listeners_;
    for (auto& [id, l] : listeners) l(touched);
}

bool Tilemap::WorldBounds(Vec2& min, Vec2& max) const {
    if (cells_.empty()) {
        min = max = gameObject()->position().xy();
        return true;
    }
    if (gameObject()->rotation() != 0) return false;
    BoundsInt b = cellBounds();
    // One cell of margin for sprites larger than their cell.
    Vec3 a = CellToWorld({b.xMin() - 1, b.yMin() - 1, 0}), c = CellToWorld({b.xMax() + 1, b.yMax() + 1, 0});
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
        view.DrawSprite(*sprite, GetCellCenterWorld(cell).xy(), o->rotation(), scale, Mul(tile.GetColor(cell), color), mat);
    };
    // The visible cells, one cell of margin around them, within the painted box.
    BoundsInt b = cellBounds();
    Vec3 lo = o->InverseTransformPoint(Vec3(view.visibleMin())), hi = o->InverseTransformPoint(Vec3(view.visibleMax()));
    int x0 = static_cast<int>(std::floor(std::min(lo.x, hi.x) / cellSize.x)) - 1;
    int x1 = static_cast<int>(std::floor(std::max(lo.x, hi.x) / cellSize.x)) + 1;
    int y0 = static_cast<int>(std::floor(std::min(lo.y, hi.y) / cellSize.y)) - 1;
    int y1 = static_cast<int>(std::floor(std::max(lo.y, hi.y) / cellSize.y)) + 1;
    x0 = std::max(x0, b.xMin());
    y0 = std::max(y0, b.yMin());
    x1 = std::min(x1, b.xMax() - 1);
    y1 = std::min(y1, b.yMax() - 1);
    if (x0 > x1 || y0 > y1) return;
    long long area = static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) * b.size.z;
    // Rows from the top down, so that a tall tile overlaps the row above it.
    if (area <= static_cast<long long>(cells_.size())) {
        for (int z = b.position.z; z < b.position.z + b.size.z; ++z)
            for (int y = y1; y >= y0; --y)
                for (int x = x0; x <= x1; ++x) {
                    auto it = cells_.find({x, y, z});
                    if (it != cells_.end()) drawCell(it->first, *it->second);
                }
        return;
    }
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
    ctx.path = at + "/tile";
    FieldIO<std::shared_ptr<TileBase>>::Read(f.tile, j.value("tile", Json()), ctx);
    ctx.path = at;
    f.cells.clear();
    for (const Json& c : j.value("cells", Json::array())) f.cells.push_back(c.get<Vec2i>());
    f.rects.clear();
    for (const Json& r : j.value("rects", Json::array())) {
        if (!r.is_array() || r.size() != 4) {
            ctx.Error("a rect is [x, y, width, height]");
            continue;
        }
        f.rects.emplace_back(Vec3i(JsonToInt(r[0]), JsonToInt(r[1]), 0), Vec3i(JsonToInt(r[2]), JsonToInt(r[3]), 1));
    }
}

MIMIC_REGISTER(Tilemap) {
    type.base<Renderer>()
        .field("color", &Tilemap::color)
        .field("cellSize", &Tilemap::cellSize)
        .field("tiles", &Tilemap::tiles);
}

}  // namespace engine
