/*
 * Answers overlap and ray queries against the Box2D world and turns fixtures back into colliders.
 * Overlap queries go from a bounding box search to an exact test per fixture, with zero-sized
 * shapes falling back to a point test. Ray queries add the colliders around the start point to
 * what Box2D reports, then sort by distance. Both paths filter through Accepts and report a
 * collider once, however many fixtures it has. Single-answer overlaps and the start test of rays
 * share one scratch buffer, so its contents last only until the next such query.
 */
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/b2_convert.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/shape_builder.h"

namespace engine::Physics2D {
namespace {
// Rays are clipped to this length: Box2D needs a finite segment.
constexpr float kLongestRay = 100000.0f;

// The buffer of single-answer queries (main thread only, like the physics world).
std::vector<Collider2D*>& Scratch() {
    static std::vector<Collider2D*> buffer;
    return buffer;
}

bool Accepts(const Collider2D* c, LayerMask mask) {
    // The layer first: a wide query meets many fixtures of other layers (a wall's boxes).
    return c && c->gameObject() && mask.Contains(c->gameObject()->layer()) && PhysicsSystem::IsLive(c) &&
           (PhysicsSystem::Get().queriesHitTriggers || !c->isTrigger);
}

// Tests each fixture whose box overlaps `box` with `hit`, once per collider.
template <class Hit>
class OverlapQuery : public b2QueryCallback {
public:
    OverlapQuery(LayerMask mask, bool firstOnly, Hit hit, std::vector<Collider2D*>& out)
        : found(out), mask_(mask), firstOnly_(firstOnly), hit_(hit) {}
    std::vector<Collider2D*>& found;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = PhysicsSystem::ColliderOf(f);
        // The exact geometry test comes last because it costs the most. A fixture that fails any
        // test returns true, which lets the search go on to the next one.
        if (!Accepts(c, mask_) || std::find(found.begin(), found.end(), c) != found.end() || !hit_(f)) return true;
        found.push_back(c);
        // Returning false ends Box2D's search, so a first-only query stops at the first match
        // found, which need not be the nearest.
        return !firstOnly_;
    }

private:
    LayerMask mask_;
    bool firstOnly_;
    Hit hit_;
};

// Each query fills `out` (cleared first), so a caller can keep one buffer across calls.
template <class Hit>
void Overlap(const b2AABB& box, LayerMask mask, bool firstOnly, Hit hit, std::vector<Collider2D*>& out) {
    out.clear();
    OverlapQuery<Hit> q(mask, firstOnly, hit, out);
    PhysicsSystem::Get().world().QueryAABB(&q, box);
}

// The shape is already placed in world space, hence the identity transform on its side. Box2D's
// search compares bounding boxes only, so b2TestOverlap has to confirm each candidate.
void OverlapShape(const b2Shape& shape, LayerMask mask, bool firstOnly, std::vector<Collider2D*>& out) {
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, identity, 0);
    Overlap(
        box, mask, firstOnly,
        [&](b2Fixture* f) { return b2TestOverlap(&shape, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()); },
        out);
}

void OverlapPointImpl(Vec2 point, LayerMask mask, bool firstOnly, std::vector<Collider2D*>& out) {
    b2Vec2 p = ToB2(point);
    b2AABB box;
    box.lowerBound = p;
    box.upperBound = p;
    Overlap(box, mask, firstOnly, [&](b2Fixture* f) { return f->TestPoint(p); }, out);
}

void OverlapCircleImpl(Vec2 point, float radius, LayerMask mask, bool firstOnly, std::vector<Collider2D*>& out) {
    // Written as a negation so that NaN takes the point test too, along with zero and negative
    // radii.
    if (!(radius > 0)) return OverlapPointImpl(point, mask, firstOnly, out);
    b2CircleShape circle;
    circle.m_p = ToB2(point);
    circle.m_radius = radius;
    OverlapShape(circle, mask, firstOnly, out);
}

void OverlapBoxImpl(Vec2 point, Vec2 size, float angle, LayerMask mask, bool firstOnly, std::vector<Collider2D*>& out) {
    b2PolygonShape box;
    // Negative sizes count by their magnitude: (2, -4) gives half extents 1 and 2. When MakeBox
    // returns false, the query becomes a point test at the centre.
    if (!MakeBox(std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f, point, angle * kDeg2Rad, box))
        return OverlapPointImpl(point, mask, firstOnly, out);
    OverlapShape(box, mask, firstOnly, out);
}

// Collects ray hits through Box2D's callback, whose return value steers the cast: -1 skips the
// fixture, a fraction shortens the ray to that point, and 1 goes on at full length.
class RayQuery : public b2RayCastCallback {
public:
    RayQuery(LayerMask mask, bool all) : mask_(mask), all_(all) {}
    std::vector<RaycastHit2D> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = PhysicsSystem::ColliderOf(f);
        if (!Accepts(c, mask_)) return -1;  // ignore and go on
        RaycastHit2D hit{c, FromB2(point), FromB2(normal), 0, fraction};
        // Box2D reports fixtures in no particular order. Since the ray is clipped at each hit, a
        // later report can only be nearer: after 0.6 a hit at 0.3 replaces it, so the last one
        // kept is the nearest.
        if (!all_) {
            hits.assign(1, hit);
            return fraction;  // clip to the nearest so far
        }
        // A collider made of several fixtures may be reported more than once; its smallest
        // fraction wins.
        auto same = std::find_if(hits.begin(), hits.end(), [&](auto& h) { return h.collider == c; });
        if (same == hits.end())
            hits.push_back(hit);
        else if (fraction < same->fraction)
            *same = hit;
        return 1;
    }

private:
    LayerMask mask_;
    bool all_;
};

std::vector<RaycastHit2D> Cast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, bool all) {
    std::vector<RaycastHit2D> hits;
    Vec2 dir = direction.normalized();
    // The negated comparison rejects NaN as well as negative distances.
    if (dir == Vec2{} || !(distance >= 0)) return hits;
    // Fractions refer to this clipped length. An infinite ray that hits 50 units away has fraction
    // 0.0005, and 0.0005 * 100000 gives the distance 50 again.
    float length = std::min(distance, kLongestRay);
    // Box2D's ray cast does not report a shape that contains the start point, so those colliders
    // are found with a point query.
    if (PhysicsSystem::Get().queriesStartInColliders) {
        std::vector<Collider2D*>& inside = Scratch();
        OverlapPointImpl(origin, mask, !all, inside);
        // There is no surface to take a normal from here, so the hit faces back along the ray.
        for (Collider2D* c : inside) hits.push_back({c, origin, -dir, 0, 0});
        if (!all && !hits.empty()) return hits;
    }
    // Box2D needs a ray of non-zero length; a zero distance can only hit what surrounds the
    // origin.
    if (length <= 0) return hits;
    RayQuery q(mask, all);
    PhysicsSystem::Get().world().RayCast(&q, ToB2(origin), ToB2(origin + dir * length));
    for (auto& h : q.hits) {
        // Another fixture of the same collider can lie further along the ray; the hit at distance
        // 0 stands.
        if (std::find_if(hits.begin(), hits.end(), [&](auto& e) { return e.collider == h.collider; }) != hits.end())
            continue;  // already hit where the ray starts
        h.distance = h.fraction * length;
        hits.push_back(h);
    }
    // Stable, so hits at equal distance, such as those around the origin, keep the order in which
    // they were found.
    std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    if (!all && hits.size() > 1) hits.resize(1);
    return hits;
}

Collider2D* First(const std::vector<Collider2D*>& v) { return v.empty() ? nullptr : v.front(); }
}  // namespace

Collider2D* OverlapPoint(Vec2 point, LayerMask mask) {
    OverlapPointImpl(point, mask, true, Scratch());
    return First(Scratch());
}
std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask mask) {
    std::vector<Collider2D*> out;
    OverlapPointImpl(point, mask, false, out);
    return out;
}

Collider2D* OverlapCircle(Vec2 point, float radius, LayerMask mask) {
    OverlapCircleImpl(point, radius, mask, true, Scratch());
    return First(Scratch());
}
std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, LayerMask mask) {
    std::vector<Collider2D*> out;
    OverlapCircleImpl(point, radius, mask, false, out);
    return out;
}
void OverlapCircleAll(Vec2 point, float radius, LayerMask mask, std::vector<Collider2D*>& results) {
    OverlapCircleImpl(point, radius, mask, false, results);
}

Collider2D* OverlapBox(Vec2 point, Vec2 size, float angle, LayerMask mask) {
    OverlapBoxImpl(point, size, angle, mask, true, Scratch());
    return First(Scratch());
}
std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, float angle, LayerMask mask) {
    std::vector<Collider2D*> out;
    OverlapBoxImpl(point, size, angle, mask, false, out);
    return out;
}

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    auto hits = Cast(origin, direction, distance, mask, false);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    return Cast(origin, direction, distance, mask, true);
}

RaycastHit2D Linecast(Vec2 start, Vec2 end, LayerMask mask) {
    Vec2 d = end - start;
    // Equal end points give a zero direction, so such a line hits nothing, even inside a collider.
    return Raycast(start, d, d.length(), mask);
}

Vec2 ClosestPoint(Vec2 position, const Collider2D* collider) {
    return collider ? collider->ClosestPoint(position) : position;
}

bool IsTouching(const Collider2D* a, const Collider2D* b) {
    return a && b && PhysicsSystem::Get().contacts().Touching(a, b);
}

bool queriesHitTriggers() { return PhysicsSystem::Get().queriesHitTriggers; }
void setQueriesHitTriggers(bool hit) { PhysicsSystem::Get().queriesHitTriggers = hit; }
bool queriesStartInColliders() { return PhysicsSystem::Get().queriesStartInColliders; }
void setQueriesStartInColliders(bool hit) { PhysicsSystem::Get().queriesStartInColliders = hit; }

// A layer outside 0-31 collides with nothing in the table, so it reads as ignored.
bool GetIgnoreLayerCollision(int layer1, int layer2) { return !LayerTable::Get().Collides(layer1, layer2); }

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The change lives in the loaded table only and is lost when the table is next reloaded.
    LayerTable::Mutable().SetCollides(layer1, layer2, !ignore);
    // Box2D asks its filter only for new pairs; existing ones must be asked again.
    for (b2Body* b = PhysicsSystem::Get().world().GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

int GetLayerCollisionMask(int layer) { return static_cast<int>(LayerTable::Get().CollisionMask(layer)); }

void SyncTransforms() { PhysicsSystem::Get().SyncTransforms(); }

std::vector<PhysicsDebugShape> DebugShapes() {
    std::vector<PhysicsDebugShape> out;
    for (Collider2D* c : PhysicsSystem::Get().colliders()) {
        if (!PhysicsSystem::IsLive(c)) continue;
        PhysicsSystem::ForEachFixture(*c, [&](b2Fixture* f) {
            b2Body* body = f->GetBody();
            PhysicsDebugShape s;
            // Trigger state and geometry come from the fixture, so they show the last sync, while
            // the layer is read from the object as it is now.
            s.isTrigger = f->IsSensor();
            s.isStatic = body->GetType() == b2_staticBody;
            s.layer = c->gameObject()->layer();
            if (f->GetType() == b2Shape::e_circle) {
                auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
                s.kind = PhysicsDebugShape::Kind::Circle;
                s.center = FromB2(body->GetWorldPoint(circle->m_p));
                s.radius = circle->m_radius;
            } else {
                // Anything but a circle is taken to be a polygon; a new fixture type would need
                // its own branch before this cast.
                auto* polygon = static_cast<const b2PolygonShape*>(f->GetShape());
                b2Vec2 sum(0, 0);
                for (int i = 0; i < polygon->m_count; ++i) {
                    b2Vec2 v = body->GetWorldPoint(polygon->m_vertices[i]);
                    s.vertices.push_back(FromB2(v));
                    sum += v;
                }
                // The mean of the corners, which is not the centre of mass for an uneven polygon.
                s.center = FromB2((1.0f / static_cast<float>(polygon->m_count)) * sum);
            }
            out.push_back(std::move(s));
        });
    }
    return out;
}

}  // namespace engine::Physics2D
