#pragma once
// Tiles painted into tilemaps. A tile asset, tiles/<name>.json, carries one sprite:
//   {"sprite": "sprites/tiles.json#floor_0"}   or the short form   {"sprite": "tiles/floor_0"}
// ("<sheet>/<sprite name>"), and optionally "color". Loaded tiles are shared: a tilemap holds
// the same tile object at every cell painted with it.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

class TileBase {
public:
    virtual ~TileBase() = default;
    std::string name;
    // The picture and tint of the tile at a cell (a tile may vary by cell).
    virtual std::shared_ptr<Sprite> GetSprite(Vec3i cell) const = 0;
    virtual Color GetColor(Vec3i cell) const {
        (void)cell;
        return Color::White();
    }
};

class Tile : public TileBase {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();

    std::shared_ptr<Sprite> GetSprite(Vec3i) const override { return sprite; }
    Color GetColor(Vec3i) const override { return color; }

    static std::shared_ptr<Tile> Create(std::shared_ptr<Sprite> sprite, Color color = Color::White());
    // Reads "tiles/<name>.json"; throws naming the file when it is broken.
    static std::shared_ptr<Tile> Load(const std::string& path);
};

// The sprite path a tile file names, in the full form "sprites/<sheet>.json#<name>".
std::string TileSpritePath(const std::string& written);

}  // namespace engine
