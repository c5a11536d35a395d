#pragma once
// The tile choice of the map painters: the floor and the thirteen wall kinds, each with its tile
// variants, and the batches (cells plus a parallel array of tiles) that a tilemap's one-call
// SetTiles takes. Tile is any handle whose default value means no tile (TileId for now).
//
// A MapVisualizer component keeps a TilePalette (its editor fields are the palette's fields,
// same names and order) and forwards each batch to its tilemap in a single call:
//
//     void MapVisualizer::SetFloorTiles(const CellSet& p) { Paint(_palette.FloorTiles(p)); }
//     void MapVisualizer::SetWallTiles(const WallCells& w) { Paint(_palette.WallTiles(w)); }
//     void MapVisualizer::Paint(const TileBatch<Tile>& b) { _tilemap->SetTiles(b.cells, b.tiles); }
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "game/dungeon/generator/cell_set.h"
#include "game/dungeon/generator/wall_generator.h"
#include "game/dungeon/generator/wall_types_helper.h"

namespace ProceduralMap {

template <class Tile>
struct TileBatch {
    std::vector<engine::Vec3i> cells;  // (x, y, 0)
    std::vector<Tile> tiles;           // one per cell; a default tile leaves its cell empty
};

// The variants of one kind of tile (the editor's CustomTileBase record).
template <class Tile>
struct TileVariants {
    std::vector<Tile> TileBases;

    // None without variants; the only variant without a random draw; else a random one.
    Tile GetRandomTile() const {
        if (TileBases.empty()) return Tile{};
        if (TileBases.size() == 1) return TileBases.front();
        return TileBases[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(TileBases.size())))];
    }
};

template <class Tile>
class TilePalette {
public:
    using Variants = TileVariants<Tile>;

    Variants floorTile;
    Variants topWall;
    Variants sideLeftWall;
    Variants sideRightWall;
    Variants bottomWall;
    Variants wallInnerCornerDownLeft;
    Variants wallInnerCornerDownRight;
    Variants wallDiagonalCornerDownLeft;
    Variants wallDiagonalCornerDownRight;
    Variants wallDiagonalCornerUpLeft;
    Variants wallDiagonalCornerUpRight;
    Variants wallFull;
    Variants wallFullEightDirections;
    Variants wallBottmEightDirections;

    // Every straight table that holds the mark's projection, then every eight-direction table
    // that holds the mark, draws a variant; the last draw wins. Mark 85 matches nothing: no tile.
    Tile GetTileByMark(int mark) const {
        Tile tile{};
        // The projection reads four bits only; whole marks beyond 0..255 are in no table.
        const int straight = kMarkKinds.straight[static_cast<std::size_t>(mark & 0xFF)];
        if (straight >= 0) tile = (this->*Type4Walls()[static_cast<std::size_t>(straight)]).GetRandomTile();
        const int eight = mark >= 0 && mark <= 255 ? kMarkKinds.eight[static_cast<std::size_t>(mark)] : -1;
        if (eight >= 0) tile = (this->*Type8Walls()[static_cast<std::size_t>(eight)]).GetRandomTile();
        return tile;
    }

    // Every cell with a fresh floor variant, in the set's order.
    TileBatch<Tile> FloorTiles(const CellSet& positions) const { return Tiles(positions, floorTile); }

    // Every wall cell with the tile of its mark, in the given order: the straight kind of the
    // mark's projection draws first, then the eight-direction kind of the mark, as in
    // GetTileByMark, with the kinds of every mark looked up once per batch.
    TileBatch<Tile> WallTiles(const WallCells& positions) const {
        TileBatch<Tile> batch;
        const std::size_t n = positions.size();
        batch.cells.resize(n);
        batch.tiles.resize(n);
        const std::array<Variants TilePalette::*, 5> type4 = Type4Walls();
        const std::array<Variants TilePalette::*, 8> type8 = Type8Walls();
        // For every mark, the tile choices that draw for it in order (none, one or two).
        std::array<std::array<const Variants*, 2>, 256> draws{};
        for (std::size_t mark = 0; mark < 256; ++mark) {
            const int straight = kMarkKinds.straight[mark], eight = kMarkKinds.eight[mark];
            draws[mark] = {straight >= 0 ? &(this->*type4[static_cast<std::size_t>(straight)]) : nullptr,
                           eight >= 0 ? &(this->*type8[static_cast<std::size_t>(eight)]) : nullptr};
        }
        const engine::Vec3i* walls = positions.data();
        engine::Vec3i* cells = batch.cells.data();
        Tile* tiles = batch.tiles.data();
        engine::Random::Stream random;
        for (std::size_t i = 0; i < n; ++i) {
            const int mark = walls[i].z;
            cells[i] = {walls[i].x, walls[i].y, 0};
            // The projection reads four bits only; whole marks beyond 0..255 are in no table.
            const std::array<const Variants*, 2>& kinds = draws[static_cast<std::size_t>(mark & 0xFF)];
            Tile tile{};
            if (kinds[0]) tile = Pick(*kinds[0], random);
            if (mark >= 0 && mark <= 255 && kinds[1]) tile = Pick(*kinds[1], random);
            tiles[i] = tile;
        }
        return batch;
    }

    // Every cell with a fresh variant of the choice.
    static TileBatch<Tile> Tiles(const CellSet& positions, const Variants& tile) {
        TileBatch<Tile> batch;
        const std::size_t n = positions.size();
        batch.cells.resize(n);
        batch.tiles.resize(n);
        const engine::Vec2i* from = positions.cells().data();
        engine::Vec3i* cells = batch.cells.data();
        for (std::size_t i = 0; i < n; ++i) cells[i] = {from[i].x, from[i].y, 0};
        Tile* tiles = batch.tiles.data();
        const std::size_t count = tile.TileBases.size();
        if (count == 1) std::fill(tiles, tiles + n, tile.TileBases.front());
        if (count < 2) return batch;  // no variant leaves the default tile: none
        const Tile* variants = tile.TileBases.data();
        engine::Random::Stream random;
        const int span = static_cast<int>(count);
        for (std::size_t i = 0; i < n; ++i) tiles[i] = variants[random.Range(0, span)];
        return batch;
    }

    // Every cell with the same tile.
    static TileBatch<Tile> Tiles(const CellSet& positions, const Tile& tile) {
        TileBatch<Tile> batch;
        batch.cells.reserve(positions.size());
        for (engine::Vec2i cell : positions) batch.cells.emplace_back(cell.x, cell.y, 0);
        batch.tiles.assign(positions.size(), tile);
        return batch;
    }

private:
    // GetRandomTile with the draw from a stream.
    static Tile Pick(const Variants& v, engine::Random::Stream& random) {
        const std::size_t count = v.TileBases.size();
        if (count == 0) return Tile{};
        if (count == 1) return v.TileBases.front();
        return v.TileBases[static_cast<std::size_t>(random.Range(0, static_cast<int>(count)))];
    }
    // The tile choices of the tables of kStraightTables and kEightDirectionTables, same order.
    static constexpr std::array<Variants TilePalette::*, 5> Type4Walls() {
        return {&TilePalette::topWall, &TilePalette::sideLeftWall, &TilePalette::sideRightWall,
                &TilePalette::bottomWall, &TilePalette::wallFull};
    }
    static constexpr std::array<Variants TilePalette::*, 8> Type8Walls() {
        return {&TilePalette::wallInnerCornerDownLeft,    &TilePalette::wallInnerCornerDownRight,
                &TilePalette::wallDiagonalCornerDownLeft, &TilePalette::wallDiagonalCornerDownRight,
                &TilePalette::wallDiagonalCornerUpLeft,   &TilePalette::wallDiagonalCornerUpRight,
                &TilePalette::wallFullEightDirections,    &TilePalette::wallBottmEightDirections};
    }
};

}  // namespace ProceduralMap
