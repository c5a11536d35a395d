/*
 * Gives the collider one convex shape in its object's space, and registers its fields beside the
 * base collider's.
 */
#include "engine/physics/box_collider2d.h"

#include "engine/reflect/registry.h"

namespace engine {

void BoxCollider2D::CollectShapes(std::vector<LocalShape>& out) const {
    // A zero or negative cut yields the plain box.
    out.push_back(cornerCut > 0 ? LocalShape::CutBox(offset, size, cornerCut) : LocalShape::Box(offset, size));
}

MIMIC_REGISTER(BoxCollider2D) {
    type.base<Collider2D>().field("size", &BoxCollider2D::size).field("cornerCut", &BoxCollider2D::cornerCut);
}

}  // namespace engine
