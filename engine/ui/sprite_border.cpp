/*
 * Finds a sprite's border in the JSON file beside its texture and remembers the answer by sheet
 * and sprite name, until a loop reset clears the cache.
 */
#include "engine/ui/sprite_border.h"

#include <map>
#include <utility>

#include "engine/assets/template.h"
#include "engine/core/loop.h"

namespace engine::ui {
namespace {
std::map<std::pair<std::string, std::string>, SliceBorder>& Cache() {
    static std::map<std::pair<std::string, std::string>, SliceBorder> cache;
    return cache;
}
[[maybe_unused]] const bool hooked = [] {
    Loop::AddResetHook([] { Cache().clear(); });
    return true;
}();
}  // namespace

SliceBorder BorderOf(const Sprite& sprite) {
    if (!sprite.texture || sprite.name.empty()) return {};
    const std::string& png = sprite.texture->path;
    if (png.size() < 4 || png.compare(png.size() - 4, 4, ".png") != 0) return {};
    // The sheet shares the texture's path except for the extension: a/b.png is looked up in
    // a/b.json.
    std::string sheet = png.substr(0, png.size() - 4) + ".json";
    auto key = std::make_pair(sheet, sprite.name);
    auto it = Cache().find(key);
    if (it != Cache().end()) return it->second;
    SliceBorder b;
    try {
        Json doc = ReadDataJson(sheet);
        const Json& e = doc.at("sprites").at(sprite.name);
        if (e.contains("border")) {
            const Json& v = e["border"];
            b = {JsonToFloat(v.at(0)), JsonToFloat(v.at(1)), JsonToFloat(v.at(2)), JsonToFloat(v.at(3))};
        }
    } catch (const std::exception&) {
        // No sheet data: a sprite made at run time, drawn without slices.
    }
    // Failed reads and sprites without a border are stored too, as zeros, so the file is not read
    // again for them on the next call.
    Cache()[key] = b;
    return b;
}

}  // namespace engine::ui
