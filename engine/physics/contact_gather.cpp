/*
 * Builds the list of touching collider pairs for one step. Solid pairs are read from the contacts
 * Box2D already holds; trigger pairs are then found by querying the world around each trigger's
 * fixtures and testing the shapes exactly. Both passes write through one shared index, which folds
 * the fixture contacts of two colliders into a single entry, so a pair appears once per kind
 * however many shapes touch.
 */
#include "engine/physics/contact_gather.h"

#include <map>
#include <tuple>

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "engine/physics/b2_convert.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_system.h"

namespace engine {
namespace {
using PairKey = std::tuple<std::uint64_t, std::uint64_t, bool>;

class Gathering {
public:
    std::vector<ObservedContact> out;

    // Puts the pair in canonical order; returns the entry and whether a and b were swapped.
    std::pair<ObservedContact*, bool> Entry(Collider2D* x, Collider2D* y, bool trigger) {
        bool swap = ContactTracker::KeyOf(x) > ContactTracker::KeyOf(y);
        Collider2D* a = swap ? y : x;
        Collider2D* b = swap ? x : y;
        PairKey key{ContactTracker::KeyOf(a), ContactTracker::KeyOf(b), trigger};
        // The map keeps an index, not a pointer, because `out` may reallocate as it grows. For the
        // same reason the returned pointer holds only until the next call that adds a pair.
        auto [it, inserted] = index_.try_emplace(key, out.size());
        if (inserted) out.push_back({a, b, trigger, {}});
        return {&out[it->second], swap};
    }
    bool Has(Collider2D* x, Collider2D* y, bool trigger) const {
        auto kx = ContactTracker::KeyOf(x), ky = ContactTracker::KeyOf(y);
        return index_.count(kx < ky ? PairKey{kx, ky, trigger} : PairKey{ky, kx, trigger}) > 0;
    }

private:
    std::map<PairKey, std::size_t> index_;
};

void GatherSolid(b2World& world, Gathering& g) {
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) continue;
        Collider2D* ca = PhysicsSystem::ColliderOf(fa);
        Collider2D* cb = PhysicsSystem::ColliderOf(fb);
        if (ca == cb || !PhysicsSystem::IsLive(ca) || !PhysicsSystem::IsLive(cb)) continue;
        // Unswapped, `a` is the collider of fixture A, so Box2D's normal has to be negated;
        // swapped, it already points from b towards a.
        auto [entry, swapped] = g.Entry(ca, cb, false);
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // Box2D's normal points from fixture A to B; ours from b towards a.
        Vec2 normal = FromB2(wm.normal) * (swapped ? 1.0f : -1.0f);
        for (int i = 0; i < contact->GetManifold()->pointCount; ++i)
            entry->points.push_back({FromB2(wm.points[i]), normal, wm.separations[i]});
    }
}

class Candidates : public b2QueryCallback {
public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        // Returning true keeps the query going, so it collects every candidate.
        found.push_back(f);
        return true;
    }
};

void GatherTriggers(b2World& world, const std::vector<Collider2D*>& colliders, Gathering& g) {
    const LayerTable& layers = LayerTable::Get();
    Candidates candidates;
    for (Collider2D* c : colliders) {
        if (!c->isTrigger || !PhysicsSystem::IsLive(c)) continue;
        int layer = c->gameObject()->layer();
        PhysicsSystem::ForEachFixture(*c, [&](b2Fixture* f) {
            b2Body* body = f->GetBody();
            if (!body->IsEnabled()) return;
            // The callback object is reused for each fixture, so the previous results must go
            // first.
            candidates.found.clear();
            world.QueryAABB(&candidates, f->GetAABB(0));
            for (b2Fixture* other : candidates.found) {
                Collider2D* d = PhysicsSystem::ColliderOf(other);
                b2Body* otherBody = other->GetBody();
                if (d == c || otherBody == body || !PhysicsSystem::IsLive(d)) continue;
                if (body->GetType() == b2_staticBody && otherBody->GetType() == b2_staticBody) continue;
                // Two triggers that touch are reached from both sides, and colliders with several
                // fixtures repeatedly; asking Has first spares those pairs the exact test.
                if (!layers.Collides(layer, d->gameObject()->layer()) || g.Has(c, d, true)) continue;
                if (!b2TestOverlap(f->GetShape(), 0, other->GetShape(), 0, body->GetTransform(), otherBody->GetTransform()))
                    continue;
                g.Entry(c, d, true);
            }
        });
    }
}
}  // namespace

std::vector<ObservedContact> GatherContacts(b2World& world, const std::vector<Collider2D*>& colliders) {
    Gathering g;
    GatherSolid(world, g);
    GatherTriggers(world, colliders, g);
    // A member is not moved implicitly on return; without std::move the list would be copied.
    return std::move(g.out);
}

}  // namespace engine
