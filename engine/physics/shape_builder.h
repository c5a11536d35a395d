#pragma once
// Turns a collider's local primitives into Box2D shapes in a body's frame (or in world space).
// Capsules become two circles and a box; shapes too small to have an area are left out.
#include <variant>
#include <vector>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/affine2.h"
#include "engine/physics/local_shape.h"

namespace engine {

using BuiltShape = std::variant<b2CircleShape, b2PolygonShape>;

inline const b2Shape& AsShape(const BuiltShape& s) {
    return std::visit([](const auto& shape) -> const b2Shape& { return shape; }, s);
}

void AppendShapes(const LocalShape& local, const Affine2& toFrame, std::vector<BuiltShape>& out);
void AppendShapes(const std::vector<LocalShape>& local, const Affine2& toFrame, std::vector<BuiltShape>& out);

// A box of the given half extents, centre and angle (radians), unless it is degenerate.
bool MakeBox(float hx, float hy, Vec2 center, float angle, b2PolygonShape& out);

}  // namespace engine
