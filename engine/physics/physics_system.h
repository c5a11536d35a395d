#pragma once
// The physics world behind the components: one Box2D world, the enabled bodies and colliders, the
// transform sync, the fixed step and the contact reports. Components talk to it; game code uses the
// components and Physics2D.
//
// One physics step (inside each fixed step, after FixedUpdate):
//   1. bodies follow transforms moved by code; colliders are rebuilt where their shape, scale,
//      offset, layer, trigger flag or rigid body changed; masses are applied;
//   2. pending MovePosition/MoveRotation become one step of velocity;
//   3. the Box2D step;
//   4. transforms take the new poses of the bodies that moved;
//   5. touching pairs are gathered (solid contacts from Box2D, trigger overlaps tested here, so that
//      kinematic and static parties meet too) and reported.
#include <functional>
#include <memory>
#include <vector>

#include <box2d/b2_world.h>

#include "engine/physics/contact_tracker.h"
#include "engine/physics/local_shape.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

class PhysicsSystem {
public:
    static PhysicsSystem& Get();

    b2World& world() { return *world_; }

    void AddBody(Rigidbody2D* rb);
    // Destroys the body, keeping its velocity; its colliders find their new body at the next step.
    void RemoveBody(Rigidbody2D* rb);
    b2Body* EnsureBody(Rigidbody2D* rb);
    // Brings the body's type, damping, flags and mass up to the component's fields.
    void ApplySettings(Rigidbody2D* rb);

    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c, bool deliverExits);
    void SyncCollider(Collider2D* c);

    void SyncTransforms();
    void Step(float dt);
    void Reset();

    const std::vector<Collider2D*>& colliders() const { return colliders_; }
    ContactTracker& contacts() { return contacts_; }

    static Collider2D* ColliderOf(const b2Fixture* f);
    static Rigidbody2D* RigidbodyOf(const b2Body* b);
    // Enabled, in an active object, not being destroyed: takes part in contacts and queries.
    static bool IsLive(const Collider2D* c);
    // Every shape of the collider in world space: its fixtures, or shapes made from its
    // transform while it has none (disabled, inactive).
    static void ForEachFixture(const Collider2D& c, const std::function<void(b2Fixture*)>& f);
    static void ForEachWorldShape(const Collider2D& c,
                                  const std::function<void(const b2Shape&, const b2Transform&)>& f);

    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;

private:
    PhysicsSystem();
    void SyncBody(Rigidbody2D* rb);
    void ApplyMass(Rigidbody2D* rb);
    void Rebuild(Collider2D* c, b2Body* body);
    void DestroyFixtures(Collider2D* c);
    void DestroyOwnBody(Collider2D* c);
    void MarkMassDirty(b2Body* body);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<b2ContactFilter> filter_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<LocalShape> scratch_;
    ContactTracker contacts_;
};

}  // namespace engine
