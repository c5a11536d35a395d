#pragma once
// A grid of tiles. Cell (x, y, z) covers the square from (x, y) to (x + 1, y + 1) in the tilemap's
// own space (cellSize 1 by default; the object's position and scale place it in the world); a
// tile's sprite is drawn with its pivot on the cell's centre. Cameras draw only the cells they see.
// Scene data may paint tiles when the tilemap is created:
//   {"type": "Tilemap", "fields": {"color": "#ffffff", "sortingOrder": -10,
//     "tiles": [{"tile": "tiles/floor_0.json", "rects": [[0, 0, 8, 6]], "cells": [[9, 2], [9, 3]]}]}}
// (rect: x, y, width, height in cells). Code that needs the painted cells (a tilemap collider)
// listens for changes or reads GetUsedCells().
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/reflect/field_io.h"
#include "engine/render/renderer.h"
#include "engine/render/tile.h"

namespace engine {

struct CellHash {
    std::size_t operator()(const Vec3i& c) const noexcept {
        std::size_t h = static_cast<std::uint32_t>(c.x);
        h = h * 1000003u ^ static_cast<std::uint32_t>(c.y);
        return h * 1000003u ^ static_cast<std::uint32_t>(c.z);
    }
};

// Tiles painted from data: one tile over listed cells and filled rectangles.
struct TilePaint {
    std::shared_ptr<TileBase> tile;
    std::vector<Vec2i> cells;
    std::vector<BoundsInt> rects;
};

class Tilemap : public Renderer {
public:
    using ChangeListener = std::function<void(const std::vector<Vec3i>& cells)>;

    Color color = Color::White();
    Vec3 cellSize{1, 1, 1};
    std::vector<TilePaint> tiles;  // painted at creation

    // A null tile clears the cell.
    void SetTile(Vec3i cell, std::shared_ptr<TileBase> tile);
    // Paints cells[i] with tiles[i] in one change; a null tile clears its cell. Extra entries of the
    // longer list are ignored (with an error line).
    void SetTiles(const std::vector<Vec3i>& cells, const std::vector<std::shared_ptr<TileBase>>& tileList);
    bool HasTile(Vec3i cell) const { return cells_.count(cell) > 0; }
    std::shared_ptr<TileBase> GetTile(Vec3i cell) const;
    template <class T> std::shared_ptr<T> GetTile(Vec3i cell) const { return std::dynamic_pointer_cast<T>(GetTile(cell)); }
    void ClearAllTiles();
    int tileCount() const { return static_cast<int>(cells_.size()); }
    // Painted cells ordered by y, then x.
    std::vector<Vec3i> GetUsedCells() const;
    // The smallest box around the painted cells (empty when there are none). Cells may lie anywhere
    // in the int range: the box is worked out in 64 bits and its size is cut so that its far edge
    // still fits an int.
    BoundsInt cellBounds() const;

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }

    Vec3 CellToWorld(Vec3i cell) const;  // the cell's lower-left corner
    Vec3 GetCellCenterWorld(Vec3i cell) const;
    Vec3i WorldToCell(Vec3 world) const;

    // Called after each change with the cells it touched (a batch once, a clear with every cell).
    int AddChangeListener(ChangeListener listener);
    void RemoveChangeListener(int id);
    // Counts changes, for code that polls.
    std::uint64_t version() const { return version_; }

    void Awake() override;
    void Draw(const WorldView& view) override;
    bool WorldBounds(Vec2& min, Vec2& max) const override;

private:
    void Changed(const std::vector<Vec3i>& touched);
    std::unordered_map<Vec3i, std::shared_ptr<TileBase>, CellHash> cells_;
    std::map<int, ChangeListener> listeners_;
    int nextListener_ = 1;
    std::uint64_t version_ = 0;
    // The lowest and highest painted cell on each axis, inclusive.
    struct CellBox {
        long long lo[3] = {0, 0, 0}, hi[3] = {-1, -1, -1};
    };
    const CellBox& box() const;
    mutable bool boundsDirty_ = true;
    mutable CellBox box_;
};

template <> struct FieldIO<TilePaint> {
    static constexpr long long kMaxRectCells = 1 << 20;
    static void Read(TilePaint& f, const Json& j, LoadContext& ctx);
    static void Copy(TilePaint& dst, const TilePaint& src, CopyContext&) { dst = src; }
    static bool FromArg(TilePaint&, const Arg&) { return false; }
    static Arg ToArg(const TilePaint&) { return Arg{}; }
};

}  // namespace engine
