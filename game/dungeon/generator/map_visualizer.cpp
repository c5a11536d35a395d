/*
 * Paints sets of cells onto the tilemap of the same object. The palette base class turns the cells
 * into a batch of cells and tiles, which Paint passes on in a single call. Awake must have found
 * the tilemap first: without one, painting logs an error, clearing does nothing and every cell
 * reads as empty.
 */
#include "game/dungeon/generator/map_visualizer.h"

#include "engine/core/log.h"
#include "engine/reflect/registry.h"

void MapVisualizer::Awake() { _tilemap.reset(GetComponent<engine::Tilemap>()); }

// Does not clear what was painted before; a repaint from scratch needs Clear first.
void MapVisualizer::Paint(const ProceduralMap::TileBatch<TileHandle>& batch) {
    engine::Tilemap* map = _tilemap.get();
    if (!map) {
        engine::Log::Error("MapVisualizer on " + gameObject()->path() + " has no tilemap to paint");
        return;
    }
    map->SetTiles(batch.cells, batch.tiles);
}

void MapVisualizer::SetFloorTiles(const ProceduralMap::CellSet& positions) { Paint(FloorTiles(positions)); }
void MapVisualizer::SetWallTiles(const ProceduralMap::WallCells& positions) { Paint(WallTiles(positions)); }
void MapVisualizer::SetTiles(const ProceduralMap::CellSet& positions, const CustomTileBase& tile) {
    Paint(Tiles(positions, tile));
}
void MapVisualizer::SetTiles(const ProceduralMap::CellSet& positions, const TileHandle& tile) {
    Paint(Tiles(positions, tile));
}
void MapVisualizer::Clear() {
    if (engine::Tilemap* map = _tilemap.get()) map->ClearAllTiles();
}
// Gives false without a tilemap, so for EnemyGenerator a floor painter in that state closes every
// cell, while a wall painter closes none.
bool MapVisualizer::HasTile(engine::Vec3i pos) const {
    engine::Tilemap* map = _tilemap.get();
    return map && map->HasTile(pos);
}

void TilemapColorController::ToColor() {
    if (engine::Tilemap* map = tilemap.get()) map->SetColor(targetColor);
}

namespace {
using Palette = MapVisualizer;
// A pointer such as &Palette::floorTile has the type of the base class that declares the member.
// The cast turns it into a member pointer of MapVisualizer, the type being registered.
template <class M> CustomTileBase MapVisualizer::*Field(M member) { return static_cast<CustomTileBase MapVisualizer::*>(member); }
}  // namespace

// The strings are the registered names, so data has to match their spelling, as in
// wallBottmEightDirections.
MIMIC_REGISTER(MapVisualizer) {
    type.field("floorTile", Field(&Palette::floorTile))
        .field("topWall", Field(&Palette::topWall))
        .field("sideLeftWall", Field(&Palette::sideLeftWall))
        .field("sideRightWall", Field(&Palette::sideRightWall))
        .field("bottomWall", Field(&Palette::bottomWall))
        .field("wallInnerCornerDownLeft", Field(&Palette::wallInnerCornerDownLeft))
        .field("wallInnerCornerDownRight", Field(&Palette::wallInnerCornerDownRight))
        .field("wallDiagonalCornerDownLeft", Field(&Palette::wallDiagonalCornerDownLeft))
        .field("wallDiagonalCornerDownRight", Field(&Palette::wallDiagonalCornerDownRight))
        .field("wallDiagonalCornerUpLeft", Field(&Palette::wallDiagonalCornerUpLeft))
        .field("wallDiagonalCornerUpRight", Field(&Palette::wallDiagonalCornerUpRight))
        .field("wallFull", Field(&Palette::wallFull))
        .field("wallFullEightDirections", Field(&Palette::wallFullEightDirections))
        .field("wallBottmEightDirections", Field(&Palette::wallBottmEightDirections))
        .method("Clear", &MapVisualizer::Clear);
}
// ToColor is registered by name so that a call wired in the editor can reach it.
MIMIC_REGISTER(TilemapColorController) {
    type.field("targetColor", &TilemapColorController::targetColor)
        .field("tilemap", &TilemapColorController::tilemap)
        .method("ToColor", &TilemapColorController::ToColor);
}
