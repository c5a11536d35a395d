#pragma once
// A rectangle of `size` centred on the object's origin plus `offset`.
#include "engine/physics/collider2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    void CollectShapes(std::vector<LocalShape>& out) const override;
};

}  // namespace engine
