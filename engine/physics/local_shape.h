#pragma once
// One primitive of a collider in its object's own space, before the object's transform.
#include "engine/core/math.h"

namespace engine {

struct LocalShape {
    enum class Kind { Circle, Box, Capsule };
    Kind kind = Kind::Box;
    Vec2 center;
    Vec2 size;            // box and capsule: full width and height
    float radius = 0;     // circle
    bool vertical = true; // capsule: the long axis is the object's y axis
    float cut = 0;        // box: each corner cut off at 45 degrees, this far along both sides

    static LocalShape Circle(Vec2 center, float radius) { return {Kind::Circle, center, {}, radius, true}; }
    static LocalShape Box(Vec2 center, Vec2 size) { return {Kind::Box, center, size, 0, true}; }
    static LocalShape CutBox(Vec2 center, Vec2 size, float cut) { return {Kind::Box, center, size, 0, true, cut}; }
    static LocalShape Capsule(Vec2 center, Vec2 size, bool vertical) { return {Kind::Capsule, center, size, 0, vertical}; }
    bool operator==(const LocalShape&) const = default;
};

}  // namespace engine
