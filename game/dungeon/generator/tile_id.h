#pragma once
// A plain tile handle for the painters until the tile assets exist: an index into whatever table
// of tiles the caller keeps. The default value is no tile.
#include <cstdint>

namespace ProceduralMap {

struct TileId {
    std::int32_t value = -1;

    static constexpr TileId None() { return {}; }
    constexpr bool IsNone() const { return value < 0; }
    constexpr bool operator==(const TileId&) const = default;
};

}  // namespace ProceduralMap
