/*
 * Supplies one capsule primitive and registers the fields behind it; `direction` reaches the shape
 * as a flag, true for Vertical.
 */
#include "engine/physics/capsule_collider2d.h"

#include "engine/reflect/registry.h"

namespace engine {

void CapsuleCollider2D::CollectShapes(std::vector<LocalShape>& out) const {
    out.push_back(LocalShape::Capsule(offset, size, direction == CapsuleDirection2D::Vertical));
}

MIMIC_REGISTER(CapsuleCollider2D) {
    type.base<Collider2D>().field("size", &CapsuleCollider2D::size).field("direction", &CapsuleCollider2D::direction);
}

}  // namespace engine
