#pragma once
// The painter of one tilemap: floor variants, the thirteen wall kinds chosen by neighbour mark,
// and plain tiles, each paint one batch call to the tilemap on the same object.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/tilemap.h"
#include "game/dungeon/generator/custom_tile_base.h"
#include "game/dungeon/generator/wall_generator.h"

class MapVisualizer : public engine::Component, public ProceduralMap::TilePalette<std::shared_ptr<engine::TileBase>> {
public:
    using TileHandle = std::shared_ptr<engine::TileBase>;

    void SetFloorTiles(const ProceduralMap::CellSet& positions);
    void SetWallTiles(const ProceduralMap::WallCells& positions);
    void SetTiles(const ProceduralMap::CellSet& positions, const CustomTileBase& tile);
    void SetTiles(const ProceduralMap::CellSet& positions, const TileHandle& tile);
    void Clear();
    bool HasTile(engine::Vec3i pos) const;
    engine::Tilemap* tilemap() const { return _tilemap.get(); }

protected:
    void Awake() override;

private:
    void Paint(const ProceduralMap::TileBatch<TileHandle>& batch);
    engine::Ref<engine::Tilemap> _tilemap;
};

// Tints a whole tilemap on an editor-wired call.
class TilemapColorController : public engine::Component {
public:
    engine::Color targetColor{0, 0, 0, 0};
    engine::Ref<engine::Tilemap> tilemap;
    void ToColor();
};
