#pragma once
// A capsule filling `size`: round ends along its `direction`, straight sides between them.
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_enums.h"

namespace engine {

class CapsuleCollider2D : public Collider2D {
public:
    Vec2 size{0.5f, 1};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
    void CollectShapes(std::vector<LocalShape>& out) const override;
};

}  // namespace engine
