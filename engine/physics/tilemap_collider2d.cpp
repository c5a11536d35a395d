/*
 * Keeps a list of grid cells and turns it into a few box shapes. The cell setters change the list
 * and then refresh the shape, and a tilemap on the same object feeds that path through a change
 * listener. Merging is done lazily and cached, so reading the boxes repeatedly costs a comparison
 * rather than a new merge.
 */
#include "engine/physics/tilemap_collider2d.h"

#include "engine/render/tilemap.h"

#include <algorithm>

#include "engine/reflect/registry.h"

namespace engine {

void TilemapCollider2D::SetCells(std::vector<Vec2i> newCells) {
    cells = std::move(newCells);
    RefreshShape();
}

void TilemapCollider2D::AddCells(const std::vector<Vec2i>& more) {
    cells.insert(cells.end(), more.begin(), more.end());
    RefreshShape();
}

void TilemapCollider2D::ClearCells() {
    cells.clear();
    RefreshShape();
}

bool TilemapCollider2D::HasCell(Vec2i cell) const { return std::find(cells.begin(), cells.end(), cell) != cells.end(); }

void TilemapCollider2D::Awake() { FollowTilemap(); }

void TilemapCollider2D::FollowTilemap() {
    Tilemap* tilemap = GetComponent<Tilemap>();
    if (!tilemap) return;
    auto sync = [this, map = Ref<Tilemap>(tilemap)](const std::vector<Vec3i>&) {
        if (!map) return;
        std::vector<Vec2i> painted;
        // Dropping z means that painted cells differing only in z become equal entries.
        for (const Vec3i& c : map->GetUsedCells()) painted.push_back(c.xy());
        SetCells(std::move(painted));
    };
    // Run once by hand to take over what is already painted, since the listener reports only later
    // changes. This replaces cells given in data.
    sync({});
    tilemapListener_ = tilemap->AddChangeListener(sync);
}

// The listener holds a bare pointer to this collider, so it has to be removed before the collider
// goes away. An id of 0 means none was registered.
void TilemapCollider2D::OnDestroy() {
    if (Tilemap* tilemap = GetComponent<Tilemap>(); tilemap && tilemapListener_) tilemap->RemoveChangeListener(tilemapListener_);
    tilemapListener_ = 0;
}

void TilemapCollider2D::Merge() const {
    // `cells` is a public field, so compare with what was merged rather than trust a flag.
    if (merged_ && mergedCells_ == cells) return;
    mergedCells_ = cells;
    boxes_ = MergeCells(cells);
    merged_ = true;
}

const std::vector<CellRect>& TilemapCollider2D::boxes() const {
    Merge();
    return boxes_;
}

void TilemapCollider2D::CollectShapes(std::vector<LocalShape>& out) const {
    Merge();
    out.reserve(out.size() + boxes_.size());
    for (auto& r : boxes_) {
        // A rectangle at (2, 0), 3 wide and 1 high, with unit cells gives size (3, 1) and centre
        // (3.5, 0.5), plus the offset.
        Vec2 size{r.width * cellSize.x, r.height * cellSize.y};
        Vec2 corner{r.x * cellSize.x, r.y * cellSize.y};
        out.push_back(LocalShape::Box(corner + size * 0.5f + offset, size));
    }
}

MIMIC_REGISTER(TilemapCollider2D) {
    type.base<Collider2D>().field("cellSize", &TilemapCollider2D::cellSize).field("cells", &TilemapCollider2D::cells);
}

}  // namespace engine
