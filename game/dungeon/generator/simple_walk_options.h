#pragma once
// The walk options data asset shared by the room generators. JSON keys are the field names, in
// declaration order; reading keeps the default of any key that is missing.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/math.h"

namespace ProceduralMap {

struct SimpleWalkOptions {
    // Start of the walk or the corridors; the partition box's minimum corner for the room box.
    engine::Vec2i start{0, 0};
    // Asset paths of two tiles the asset carries; no generator reads them (the painters choose
    // the tiles). Empty means none.
    std::string floorTile;
    std::string wallTile;
    // Cells per walk.
    int step = 0;
    // Walks per start cell.
    int times = 0;
    // Every walk starts again from the start cell.
    bool resetStart = false;

    bool operator==(const SimpleWalkOptions&) const = default;
};

void to_json(nlohmann::ordered_json& j, const SimpleWalkOptions& options);
void from_json(const nlohmann::ordered_json& j, SimpleWalkOptions& options);

}  // namespace ProceduralMap
