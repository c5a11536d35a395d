#include "engine/physics/collider2d.h"

#include <limits>

#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/b2_convert.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/shape_queries.h"
#include "engine/reflect/registry.h"

namespace engine {

Collider2D::~Collider2D() { PhysicsSystem::Get().RemoveCollider(this, false); }

void Collider2D::OnEnable() { PhysicsSystem::Get().AddCollider(this); }

void Collider2D::OnDisable() { PhysicsSystem::Get().RemoveCollider(this, true); }

void Collider2D::RefreshShape() { PhysicsSystem::Get().SyncCollider(this); }

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Runs for every collider at every step: no look-up that allocates.
    for (const GameObject* o = gameObject(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->enabled() && !rb->isDestroying()) return rb;
    return nullptr;
}

Bounds2D Collider2D::bounds() const {
    bool any = false;
    Bounds2D out;
    PhysicsSystem::ForEachWorldShape(*this, [&](const b2Shape& shape, const b2Transform& xf) {
        b2AABB box;
        shape.ComputeAABB(&box, xf, 0);
        // A polygon's box includes Box2D's skin, which is not part of the collider.
        float skin = shape.GetType() == b2Shape::e_polygon ? shape.m_radius : 0.0f;
        Vec2 lo = FromB2(box.lowerBound) + Vec2{skin, skin}, hi = FromB2(box.upperBound) - Vec2{skin, skin};
        if (!any) {
            out = {lo, hi};
            any = true;
            return;
        }
        out.min = {std::min(out.min.x, lo.x), std::min(out.min.y, lo.y)};
        out.max = {std::max(out.max.x, hi.x), std::max(out.max.y, hi.y)};
    });
    if (!any && gameObject()) {
        Vec2 centre = gameObject()->TransformPoint(offset).xy();
        out = {centre, centre};
    }
    return out;
}

Vec2 Collider2D::ClosestPoint(Vec2 position) const {
    float best = std::numeric_limits<float>::infinity();
    Vec2 closest = position;
    bool any = false;
    PhysicsSystem::ForEachWorldShape(*this, [&](const b2Shape& shape, const b2Transform& xf) {
        // Walls hold many boxes; skip those that cannot beat the best so far.
        if (best == 0 || DistanceToBox(shape, xf, position) >= best) return;
        float d = 0;
        Vec2 p = ClosestPointOnShape(shape, xf, position, &d);
        any = true;
        if (d < best) {
            best = d;
            closest = p;
        }
    });
    if (!any && gameObject())
        return gameObject()->TransformPoint(offset).xy();  // no area: the collider is its centre
    return closest;
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    bool inside = false;
    PhysicsSystem::ForEachWorldShape(*this, [&](const b2Shape& shape, const b2Transform& xf) {
        inside = inside || shape.TestPoint(xf, ToB2(point));
    });
    return inside;
}

MIMIC_REGISTER(Collider2D) { type.field("isTrigger", &Collider2D::isTrigger).field("offset", &Collider2D::offset); }

}  // namespace engine
