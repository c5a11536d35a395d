/*
 * Converts walk options to and from JSON. Reading lays the keys it finds over the object passed
 * in, so the fallback is whatever that object already holds, which for a newly made one is the
 * struct's defaults.
 */
#include "game/dungeon/generator/simple_walk_options.h"

#include "engine/reflect/json.h"

namespace ProceduralMap {
namespace {

// A tile reference is an asset path; null stands for none as well as "".
std::string ReadTile(const nlohmann::ordered_json& value) {
    // The null test comes first because get<std::string>() throws on null.
    return value.is_null() ? std::string{} : value.get<std::string>();
}

}  // namespace

void to_json(nlohmann::ordered_json& j, const SimpleWalkOptions& options) {
    j = nlohmann::ordered_json::object();
    j["start"] = {{"x", options.start.x}, {"y", options.start.y}};
    j["floorTile"] = options.floorTile;
    j["wallTile"] = options.wallTile;
    j["step"] = options.step;
    j["times"] = options.times;
    j["resetStart"] = options.resetStart;
}

void from_json(const nlohmann::ordered_json& j, SimpleWalkOptions& options) {
    if (auto it = j.find("start"); it != j.end()) {
        // Each coordinate falls back alone: {"x": 3} read over (1, 2) gives (3, 2).
        options.start.x = engine::IntOr(*it, "x", options.start.x);
        options.start.y = engine::IntOr(*it, "y", options.start.y);
    }
    if (auto it = j.find("floorTile"); it != j.end()) options.floorTile = ReadTile(*it);
    if (auto it = j.find("wallTile"); it != j.end()) options.wallTile = ReadTile(*it);
    options.step = engine::IntOr(j, "step", options.step);
    options.times = engine::IntOr(j, "times", options.times);
    // A null here throws a type error, unlike a null tile.
    options.resetStart = j.value("resetStart", options.resetStart);
}

}  // namespace ProceduralMap
