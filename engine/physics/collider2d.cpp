#include "engine/physics/collider2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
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

namespace {
// Collects the fixtures of one collider whose broad-phase boxes overlap a query box.
class OwnFixtures : public b2QueryCallback {
public:
    OwnFixtures(const Collider2D* owner, std::vector<b2Fixture*>& out) : owner_(owner), out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        if (PhysicsSystem::ColliderOf(f) == owner_) out_.push_back(f);
        return true;
    }

private:
    const Collider2D* owner_;
    std::vector<b2Fixture*>& out_;
};

// Colliders with more shapes than this ask the broad phase for the ones near the point.
constexpr size_t kWalkAllShapes = 8;
}  // namespace

Vec2 Collider2D::ClosestPoint(Vec2 position) const {
    float best = std::numeric_limits<float>::infinity();
    Vec2 closest = position;
    const auto& fixtures = binding_.fixtures;
    // The broad phase holds the fixtures of enabled bodies only (they all sit on one body).
    const bool enabled = binding_.body && !fixtures.empty() && fixtures.front()->GetBody() == binding_.body &&
                         binding_.body->IsEnabled();
    if (fixtures.size() > kWalkAllShapes && enabled && std::isfinite(position.x) && std::isfinite(position.y)) {
        // Walls hold thousands of boxes: test only those in a square around the point, growing it
        // until the nearest found lies within it (every box outside is farther). The result is
        // the walk's: the nearest shape, the earliest in the collider's order on a tie.
        static thread_local std::vector<b2Fixture*> near;
        const b2Fixture* bestFixture = nullptr;
        auto index = [&](const b2Fixture* f) { return std::find(fixtures.begin(), fixtures.end(), f) - fixtures.begin(); };
        for (float half = 1; half < 1e6f; half *= 4) {
            near.clear();
            OwnFixtures query(this, near);
            b2AABB box;
            box.lowerBound = ToB2(position - Vec2{half, half});
            box.upperBound = ToB2(position + Vec2{half, half});
            PhysicsSystem::Get().world().QueryAABB(&query, box);
            for (b2Fixture* f : near) {
                const b2Transform& xf = f->GetBody()->GetTransform();
                if (DistanceToBox(*f->GetShape(), xf, position) > best) continue;
                float d = 0;
                Vec2 p = ClosestPointOnShape(*f->GetShape(), xf, position, &d);
                if (d < best || (d == best && index(f) < index(bestFixture))) {
                    best = d;
                    closest = p;
                    bestFixture = f;
                }
            }
            // Done when the nearest lies within the square, or when every shape was in it.
            if (bestFixture && (best <= half || near.size() >= fixtures.size())) return closest;
        }
        best = std::numeric_limits<float>::infinity();
        closest = position;
    }
    bool any = false;
    PhysicsSystem::ForEachWorldShape(*this, [&](const b2Shape& shape, const b2Transform& xf) {
        // Skip shapes whose boxes cannot beat the best so far.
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

MIMIC_REGISTER(Collider2D) { type.field("isTrigger", &Collider2D::isTrigger).field("offset", &Collider2D::offset).field("friction", &Collider2D::friction); }

}  // namespace engine
