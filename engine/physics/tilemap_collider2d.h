#pragma once
// Static walls from painted grid cells: cell (x, y) covers the square from (x, y) to (x + 1, y + 1)
// times `cellSize` in the object's space, shifted by `offset`. Cells are merged into few boxes.
// A tilemap on the same object is followed: its painted cells become the collider's cells after
// every change. Without one, the owner hands the cells over with SetCells. The fixtures are
// rebuilt at once.
#include <vector>

#include "engine/physics/cell_merge.h"
#include "engine/physics/collider2d.h"

namespace engine {

class TilemapCollider2D : public Collider2D {
public:
    Vec2 cellSize{1, 1};
    std::vector<Vec2i> cells;  // may be given in data; code uses SetCells

    void SetCells(std::vector<Vec2i> newCells);
    void AddCells(const std::vector<Vec2i>& more);
    void ClearCells();
    bool HasCell(Vec2i cell) const;
    // The merged rectangles, in cells.
    const std::vector<CellRect>& boxes() const;

    void CollectShapes(std::vector<LocalShape>& out) const override;
    void Awake() override;
    void OnDestroy() override;

private:
    void FollowTilemap();
    int tilemapListener_ = 0;
    void Merge() const;
    mutable std::vector<Vec2i> mergedCells_;
    mutable std::vector<CellRect> boxes_;
    mutable bool merged_ = false;
};

}  // namespace engine
