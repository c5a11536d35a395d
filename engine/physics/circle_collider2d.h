#pragma once
// A circle of `radius` around the object's origin plus `offset`; scaled by the larger axis scale.
#include "engine/physics/collider2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    void CollectShapes(std::vector<LocalShape>& out) const override;
};

}  // namespace engine
