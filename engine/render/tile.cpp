/*
 * Builds shared tiles from a sprite in hand or from a tile's JSON file, and registers the file
 * loader with the asset store. Loading turns the short or full sprite reference into one path
 * form, fetches that sprite through the store and names the tile after its file.
 */
#include "engine/render/tile.h"

#include <stdexcept>

#include "engine/assets/asset_store.h"
#include "engine/assets/template.h"

namespace engine {

std::shared_ptr<Tile> Tile::Create(std::shared_ptr<Sprite> sprite, Color color) {
    auto t = std::make_shared<Tile>();
    t->sprite = std::move(sprite);
    t->color = color;
    if (t->sprite) t->name = t->sprite->name;
    return t;
}

// "tiles/floor_0" becomes "sprites/tiles.json#floor_0", while text that already holds a '#' passes
// through unchanged. Only the first slash splits, so later ones stay in the sprite name.
std::string TileSpritePath(const std::string& written) {
    if (written.find('#') != std::string::npos) return written;
    auto slash = written.find('/');
    if (slash == std::string::npos) throw std::runtime_error("tile sprite '" + written + "' is not <sheet>/<name>");
    return "sprites/" + written.substr(0, slash) + ".json#" + written.substr(slash + 1);
}

std::shared_ptr<Tile> Tile::Load(const std::string& path) {
    Json j = ReadDataJson(path);
    std::string spritePath = TileSpritePath(j.at("sprite").get<std::string>());
    auto sprite = AssetStore::Load<Sprite>(spritePath);
    if (!sprite) throw std::runtime_error(path + ": no sprite " + spritePath);
    auto tile = Create(std::move(sprite), j.contains("color") ? j["color"].get<Color>() : Color::White());
    auto slash = path.find_last_of('/');
    std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Replaces the sprite's name that Create put here: "tiles/floor_0.json" gives "floor_0".
    tile->name = file.substr(0, file.rfind('.'));
    return tile;
}

namespace {
[[maybe_unused]] const bool registered = [] {
    AssetStore::RegisterLoader<Tile>(Tile::Load);
    // A field of the base type names the same shared tile.
    AssetStore::RegisterLoader<TileBase>(
        [](const std::string& p) -> std::shared_ptr<TileBase> { return AssetStore::Load<Tile>(p); });
    return true;
}();
}  // namespace

}  // namespace engine
