/*
 * Measures from a point to a placed shape in two ways: exactly, through Box2D's distance routine,
 * and roughly, through the bounding box. The rough value does not exceed the exact one, so a
 * caller can use it to skip shapes that are too far away.
 */
#include "engine/physics/shape_queries.h"

#include <algorithm>

#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>

#include "engine/physics/b2_convert.h"

namespace engine {

Vec2 ClosestPointOnShape(const b2Shape& shape, const b2Transform& xf, Vec2 p, float* distance) {
    b2Vec2 point = ToB2(p);
    b2DistanceInput input;
    input.proxyA.Set(&shape, 0);
    input.proxyB.Set(&point, 1, 0.0f);
    input.transformA = xf;
    input.transformB.SetIdentity();
    // Core shapes only: a polygon's skin is not part of the collider, a circle's radius is added below.
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    float radius = shape.GetType() == b2Shape::e_circle ? shape.m_radius : 0.0f;
    // Within the radius counts as inside. Past this test the distance is above zero, so the
    // division below has a nonzero divisor.
    if (output.distance <= radius) {
        *distance = 0;
        return p;
    }
    Vec2 onCore = FromB2(output.pointA);
    Vec2 toward = (p - onCore) / output.distance;
    *distance = output.distance - radius;
    // For a circle of radius 1 at the origin and p at (3, 0), the core point is the centre and the
    // distance 3, so the result is (1, 0) at distance 2.
    return onCore + toward * radius;
}

float DistanceToBox(const b2Shape& shape, const b2Transform& xf, Vec2 p) {
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    // Zero when p lies between the two edges on this axis, otherwise the gap to the nearer edge.
    float dx = std::max({box.lowerBound.x - p.x, 0.0f, p.x - box.upperBound.x});
    float dy = std::max({box.lowerBound.y - p.y, 0.0f, p.y - box.upperBound.y});
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace engine
