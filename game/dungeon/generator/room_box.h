#pragma once
// Rooms and the partition box are flat integer boxes (depth 0) of the engine's BoundsInt.
#include "engine/core/math.h"

namespace ProceduralMap {

constexpr engine::BoundsInt MakeBox(int x, int y, int width, int height) {
    return engine::BoundsInt({x, y, 0}, {width, height, 0});
}

// The real centre (x + width/2, y + height/2).
inline engine::Vec2 BoxCenter(const engine::BoundsInt& box) { return box.center().xy(); }

// The centre with each coordinate truncated toward zero: a box at x 0 of width 7 gives x 3.
inline engine::Vec2i BoxCenterCell(const engine::BoundsInt& box) {
    engine::Vec2 c = BoxCenter(box);
    return {static_cast<int>(c.x), static_cast<int>(c.y)};
}

}  // namespace ProceduralMap
