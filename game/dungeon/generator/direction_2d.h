#pragma once
// The fixed direction lists of the map generators. EightDir runs clockwise from up; the wall
// marks take their bit order from it, so its order must never change.
#include <array>
#include <cstddef>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace ProceduralMap {

class Direction2D {
public:
    Direction2D() = delete;

    static constexpr std::array<engine::Vec2i, 4> BasicDir{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};
    static constexpr std::array<engine::Vec2i, 4> DiagonalDir{{{1, 1}, {1, -1}, {-1, -1}, {-1, 1}}};
    static constexpr std::array<engine::Vec2i, 8> EightDir{
        {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}}};

    // One entry of BasicDir, drawn from the shared random source. Inline: the walks call it
    // once per step.
    static engine::Vec2i GetBasicRandomDir() {
        return BasicDir[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(BasicDir.size())))];
    }
};

}  // namespace ProceduralMap
