/*
 * Stores two corners and derives the rest from them; nothing here checks that min lies below max.
 */
#pragma once
// An axis-aligned box in world space.
#include "engine/core/math.h"

namespace engine {

struct Bounds2D {
    Vec2 min;
    Vec2 max;

    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    Vec2 extents() const { return size() * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // Edges count, so boxes that merely share a side or corner intersect.
    bool Intersects(const Bounds2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    bool operator==(const Bounds2D&) const = default;
};

}  // namespace engine
