/*
 * Supplies one circle primitive at `offset` and registers `radius` beside the inherited fields; no
 * scale is applied here.
 */
#include "engine/physics/circle_collider2d.h"

#include "engine/reflect/registry.h"

namespace engine {

void CircleCollider2D::CollectShapes(std::vector<LocalShape>& out) const {
    out.push_back(LocalShape::Circle(offset, radius));
}

MIMIC_REGISTER(CircleCollider2D) { type.base<Collider2D>().field("radius", &CircleCollider2D::radius); }

}  // namespace engine
