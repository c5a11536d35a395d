#pragma once
// A rectangle of `size` centred on the object's origin plus `offset`. With `cornerCut` its four
// corners are cut off at 45 degrees (one convex shape, as cheap as the box): a frictionless body
// of that shape is turned aside by a wall's corner and slides round it instead of stopping dead.
#include "engine/physics/collider2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    float cornerCut = 0;
    void CollectShapes(std::vector<LocalShape>& out) const override;
};

}  // namespace engine
