#pragma once
// Point questions about one Box2D shape placed in the world.
#include <box2d/b2_shape.h>

#include "engine/core/math.h"

namespace engine {

// The point of the shape nearest to p (p itself inside), and how far that is.
Vec2 ClosestPointOnShape(const b2Shape& shape, const b2Transform& xf, Vec2 p, float* distance);
// Lower bound of the distance from p to the shape, from its bounding box.
float DistanceToBox(const b2Shape& shape, const b2Transform& xf, Vec2 p);

}  // namespace engine
