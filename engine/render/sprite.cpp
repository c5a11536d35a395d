/*
 * Builds sprites from sheets, each a JSON table with a PNG beside it. LoadSprite splits the path
 * at '#', gets the sheet through the asset store and cuts out the named rectangle, so sprites from
 * one cached sheet share a texture. Problems with the path or the name are thrown as exceptions.
 * The loaders registered at the end connect sheets, sprites and textures to the store.
 */
#include "engine/render/sprite.h"

#include <map>
#include <stdexcept>

#include "engine/assets/asset_store.h"
#include "engine/assets/template.h"
#include "engine/render/render_texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // worldSize divides by this, so zero or a negative number is replaced by 16.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 16;
    return s;
}

namespace {
// A sheet's picture and table, read once and kept by the asset store (so clearing the store, as
// tests do between data folders, forgets them too).
struct SpriteSheet {
    std::shared_ptr<Texture> texture;
    Json data;
};
std::shared_ptr<SpriteSheet> LoadSheet(const std::string& sheetPath) {
    auto s = std::make_shared<SpriteSheet>();
    s->data = ReadDataJson(sheetPath);
    // The picture's path is the table's with its extension swapped: sprites/hero.json gives
    // sprites/hero.png.
    s->texture = Texture::LoadPng(sheetPath.substr(0, sheetPath.rfind('.')) + ".png");
    return s;
}
}  // namespace

std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
    auto hash = path.find('#');
    if (hash == std::string::npos) throw std::runtime_error("sprite path " + path + " has no #name");
    // For "sprites/hero.json#idle" the sheet path is "sprites/hero.json" and the name "idle".
    std::string sheetPath = path.substr(0, hash), name = path.substr(hash + 1);
    auto sheet = AssetStore::Load<SpriteSheet>(sheetPath);
    if (!sheet) throw std::runtime_error("no sprite sheet " + sheetPath);
    const Json& sprites = sheet->data.at("sprites");
    // Checked before indexing so that a misspelt name gives an error telling both sheet and
    // sprite.
    if (!sprites.contains(name)) throw std::runtime_error("sheet " + sheetPath + " has no sprite '" + name + "'");
    const Json& e = sprites[name];
    auto r = e.at("rect");
    Rect rect{JsonToFloat(r[0]), JsonToFloat(r[1]), JsonToFloat(r[2]), JsonToFloat(r[3])};
    // The centre is used when the entry has no pivot.
    Vec2 pivot{0.5f, 0.5f};
    if (e.contains("pivot")) pivot = {JsonToFloat(e["pivot"][0]), JsonToFloat(e["pivot"][1])};
    auto s = Sprite::Create(sheet->texture, rect, pivot, FloatOr(sheet->data, "texelsPerUnit", 16.0f));
    s->name = name;
    return s;
}

namespace {
[[maybe_unused]] const bool registered = [] {
    AssetStore::RegisterLoader<SpriteSheet>(LoadSheet);
    AssetStore::RegisterLoader<Sprite>(LoadSprite);
    // A texture field may name a picture or a render texture ("rendertextures/<name>.json").
    AssetStore::RegisterLoader<Texture>([](const std::string& p) -> std::shared_ptr<Texture> {
        // Asking the store, not RenderTexture::Load, gives a texture field the same shared object
        // that a camera's target uses. The size test keeps the subtraction from wrapping around on
        // short paths.
        if (p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0) return AssetStore::Load<RenderTexture>(p);
        return Texture::LoadPng(p);
    });
    return true;
}();
}  // namespace

}  // namespace engine
