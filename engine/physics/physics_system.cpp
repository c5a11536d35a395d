/*
 * Owns the Box2D world and mirrors rigidbodies and colliders into it. Components register through
 * AddBody and AddCollider; each Step then pushes changed transforms, settings and shapes into
 * Box2D, simulates, writes moved poses back to the game objects and hands the gathered contacts to
 * the tracker. Box2D user data points back at the components, and each component holds raw
 * pointers to its body or fixtures, so both sides have to be cleared together whenever either goes
 * away.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "engine/core/loop.h"
#include "engine/core/time.h"
#include "engine/physics/b2_convert.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/contact_gather.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/shape_builder.h"

namespace engine {
namespace {
// No bounce; the friction is each collider's own.
constexpr float kRestitution = 0;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Layers decide which solid pairs collide; b2Filter's 16 category bits cannot hold 32 layers.
// Triggers are tested by the contact gatherer, so Box2D never pairs sensors.
class LayerFilter : public b2ContactFilter {
public:
    // Box2D asks when a pair is first formed, not on each step. A collider whose layer changes is
    // therefore rebuilt by SyncCollider, which makes its pairs form anew.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (a->IsSensor() || b->IsSensor()) return false;
        const Collider2D* ca = PhysicsSystem::ColliderOf(a);
        const Collider2D* cb = PhysicsSystem::ColliderOf(b);
        if (!ca || !cb) return false;
        return LayerTable::Get().Collides(ca->gameObject()->layer(), cb->gameObject()->layer());
    }
};

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// The initializer runs during static initialization and registers the hooks. On a reset the layer
// table is only marked stale; the next access reads it.
const bool kHooked = [] {
    Loop::AddHook(Phase::Physics, [] { PhysicsSystem::Get().Step(Time::fixedDeltaTime()); });
    Loop::AddResetHook([] {
        PhysicsSystem::Get().Reset();
        LayerTable::MarkStale();
    });
    return true;
}();
}  // namespace

PhysicsSystem& PhysicsSystem::Get() {
    // Never destroyed: components freed during static destruction still unregister safely.
    static PhysicsSystem* system = new PhysicsSystem;
    return *system;
}

PhysicsSystem::PhysicsSystem() { Reset(); }

Collider2D* PhysicsSystem::ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Null for the static bodies SyncCollider makes for lone colliders, as they carry no user data.
// MarkMassDirty relies on this to skip them.
Rigidbody2D* PhysicsSystem::RigidbodyOf(const b2Body* b) {
    return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(b)->GetUserData().pointer);
}

bool PhysicsSystem::IsLive(const Collider2D* c) {
    return c && c->binding_.registered && c->enabled() && !c->isDestroying() && c->gameObject() &&
           !c->gameObject()->isDestroying();
}

// ---- bodies ----

b2Body* PhysicsSystem::EnsureBody(Rigidbody2D* rb) {
    // Listing and body creation are tested separately, so repeated calls are harmless and neither
    // is done twice.
    if (!rb->listed_) {
        bodies_.push_back(rb);
        rb->listed_ = true;
    }
    if (rb->body_) return rb->body_;
    GameObject* o = rb->gameObject();
    b2BodyDef def;
    def.type = ToB2(rb->bodyType);
    def.position = engine::ToB2(o->position().xy());
    def.angle = o->rotation() * kDeg2Rad;
    // The velocity RemoveBody saved, so a body that is removed and added again carries on moving.
    def.linearVelocity = engine::ToB2(rb->heldVelocity_);
    def.angularVelocity = rb->heldAngularVelocity_ * kDeg2Rad;
    def.linearDamping = rb->drag;
    def.angularDamping = rb->angularDrag;
    def.fixedRotation = rb->freezeRotation;
    def.enabled = rb->simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->body_ = world_->CreateBody(&def);
    // Recording the starting pose keeps the next SyncBody from taking it for a move made by the
    // game.
    rb->syncedPosition_ = o->position().xy();
    rb->syncedRotation_ = o->rotation();
    rb->massDirty_ = true;
    return rb->body_;
}

void PhysicsSystem::AddBody(Rigidbody2D* rb) { EnsureBody(rb); }

void PhysicsSystem::RemoveBody(Rigidbody2D* rb) {
    if (rb->body_) {
        rb->heldVelocity_ = FromB2(rb->body_->GetLinearVelocity());
        rb->heldAngularVelocity_ = rb->body_->GetAngularVelocity() * kRad2Deg;
        // Box2D frees the fixtures with the body; their colliders must forget them first.
        for (b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext())
            if (Collider2D* c = ColliderOf(f)) {
                c->binding_.fixtures.clear();
                // With no body recorded, the next SyncCollider sees a mismatch and rebuilds the
                // fixtures, even if a new body gets the old one's address.
                c->binding_.body = nullptr;
            }
        world_->DestroyBody(rb->body_);
        rb->body_ = nullptr;
    }
    if (rb->listed_) {
        bodies_.erase(std::find(bodies_.begin(), bodies_.end(), rb));
        rb->listed_ = false;
    }
    // A move requested before removal must not take effect once the body is added again.
    rb->moveTarget_.reset();
    rb->rotateTarget_.reset();
}

// Copies the component's public settings to its body, touching only those that differ. SetType and
// SetFixedRotation make Box2D recompute the mass from the fixtures, so both mark the mass dirty
// for ApplyMass.
void PhysicsSystem::ApplySettings(Rigidbody2D* rb) {
    b2Body* body = rb->body_;
    if (!body) return;
    b2BodyType type = ToB2(rb->bodyType);
    if (body->GetType() != type) {
        body->SetType(type);
        rb->massDirty_ = true;
    }
    if (body->GetLinearDamping() != rb->drag) body->SetLinearDamping(rb->drag);
    if (body->GetAngularDamping() != rb->angularDrag) body->SetAngularDamping(rb->angularDrag);
    if (body->IsFixedRotation() != rb->freezeRotation) {
        body->SetFixedRotation(rb->freezeRotation);
        rb->massDirty_ = true;
    }
    if (body->IsEnabled() != rb->simulated) body->SetEnabled(rb->simulated);
    if (rb->mass != rb->appliedMass_) rb->massDirty_ = true;
    ApplyMass(rb);
}

void PhysicsSystem::ApplyMass(Rigidbody2D* rb) {
    if (!rb->massDirty_ || !rb->body_) return;
    // Cleared for static and kinematic bodies too; a later change to dynamic marks the mass dirty
    // again in ApplySettings.
    rb->massDirty_ = false;
    rb->appliedMass_ = rb->mass;
    b2Body* body = rb->body_;
    if (body->GetType() != b2_dynamicBody) return;
    // Keep the shapes' centre and inertia distribution, at the mass the data asks for.
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    // Box2D replaces a mass of zero or less with 1, so such values are raised to a tiny positive
    // one.
    float mass = std::max(rb->mass, 1e-4f);
    // Inertia grows in proportion to mass: shapes giving mass 4 and inertia 2, set to mass 10, get
    // inertia 5.
    if (md.mass > 0) md.I *= mass / md.mass;
    md.mass = mass;
    body->SetMassData(&md);
}

void PhysicsSystem::MarkMassDirty(b2Body* body) {
    if (Rigidbody2D* rb = body ? RigidbodyOf(body) : nullptr) rb->massDirty_ = true;
}

void PhysicsSystem::SyncBody(Rigidbody2D* rb) {
    b2Body* body = EnsureBody(rb);
    ApplySettings(rb);
    GameObject* o = rb->gameObject();
    Vec2 position = o->position().xy();
    float rotation = o->rotation();
    // Step stores the pose it wrote back, so a difference here means something else moved the
    // object. The body is then teleported and keeps its velocity.
    if (position != rb->syncedPosition_ || rotation != rb->syncedRotation_) {
        body->SetTransform(engine::ToB2(position), rotation * kDeg2Rad);
        if (body->GetType() != b2_staticBody) body->SetAwake(true);
        rb->syncedPosition_ = position;
        rb->syncedRotation_ = rotation;
    }
}

// ---- colliders ----

void PhysicsSystem::AddCollider(Collider2D* c) {
    if (c->binding_.registered) return;
    // Has to come before SyncCollider, which ignores unregistered colliders.
    c->binding_.registered = true;
    colliders_.push_back(c);
    SyncCollider(c);
}

void PhysicsSystem::RemoveCollider(Collider2D* c, bool deliverExits) {
    if (!c->binding_.registered) return;
    DestroyFixtures(c);
    DestroyOwnBody(c);
    colliders_.erase(std::find(colliders_.begin(), colliders_.end(), c));
    c->binding_ = detail::ColliderBinding{};
    // Last, because exits may be delivered from here: by now the collider is off the list, has no
    // fixtures and is no longer live.
    contacts_.ColliderGone(c, deliverExits);
}

void PhysicsSystem::DestroyFixtures(Collider2D* c) {
    auto& bd = c->binding_;
    for (b2Fixture* f : bd.fixtures) f->GetBody()->DestroyFixture(f);
    // DestroyFixture makes Box2D recompute the mass from density, so the requested mass has to be
    // applied again.
    if (!bd.fixtures.empty()) MarkMassDirty(bd.body);
    bd.fixtures.clear();
    bd.body = nullptr;
}

void PhysicsSystem::DestroyOwnBody(Collider2D* c) {
    auto& bd = c->binding_;
    if (!bd.ownBody) return;
    // DestroyBody would free these fixtures and leave dangling pointers in the binding. If the
    // collider has already moved to a rigidbody's body, its fixtures there are left alone.
    if (bd.body == bd.ownBody) DestroyFixtures(c);
    world_->DestroyBody(bd.ownBody);
    bd.ownBody = nullptr;
}

// Brings one collider up to date. Its fixtures go on the attached rigidbody's body, or on a static
// body of its own when there is none. Moving a lone collider only moves that body; the fixtures
// are rebuilt just when something compared below has changed.
void PhysicsSystem::SyncCollider(Collider2D* c) {
    auto& bd = c->binding_;
    if (!bd.registered) return;
    GameObject* o = c->gameObject();
    Rigidbody2D* rb = c->attachedRigidbody();
    GameObject* frame = o;
    b2Body* body = nullptr;
    if (rb) {
        // The collider may be synced before its rigidbody has been added, so the body is created
        // on demand.
        body = EnsureBody(rb);
        frame = rb->gameObject();
    } else {
        Vec2 position = o->position().xy();
        float rotation = o->rotation();
        if (!bd.ownBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = engine::ToB2(position);
            def.angle = rotation * kDeg2Rad;
            bd.ownBody = world_->CreateBody(&def);
        } else if (position != bd.ownPosition || rotation != bd.ownRotation) {
            bd.ownBody->SetTransform(engine::ToB2(position), rotation * kDeg2Rad);
        }
        bd.ownPosition = position;
        bd.ownRotation = rotation;
        body = bd.ownBody;
    }
    // A Box2D body has position and rotation but no scale, so the frame's scale goes into the
    // shapes: with scale (2, 1), a point at (1, 0) lands at (2, 0).
    Affine2 toBody = Affine2::Scale(frame->lossyScale().xy()) * Affine2::ToAncestor(o, frame);
    scratch_.clear();
    c->CollectShapes(scratch_);
    bool same = bd.body == body && bd.toBody == toBody && bd.trigger == c->isTrigger && bd.layer == o->layer() &&
                bd.friction == c->friction && bd.shapes == scratch_;
    if (!same) {
        bd.toBody = toBody;
        bd.trigger = c->isTrigger;
        bd.layer = o->layer();
        bd.friction = c->friction;
        bd.shapes = scratch_;
        Rebuild(c, body);
    }
    // Drops the static body left from before the rigidbody was attached. It has to follow the
    // rebuild, which moves the fixtures off it.
    if (rb) DestroyOwnBody(c);
}

void PhysicsSystem::Rebuild(Collider2D* c, b2Body* body) {
    auto& bd = c->binding_;
    DestroyFixtures(c);
    std::vector<BuiltShape> built;
    AppendShapes(bd.shapes, bd.toBody, built);
    for (auto& shape : built) {
        b2FixtureDef def;
        def.shape = &AsShape(shape);
        // Any equal density will do: it only sets how the mass is spread over the shapes, and
        // ApplyMass scales the total.
        def.density = 1;
        def.friction = std::max(bd.friction, 0.0f);
        def.restitution = kRestitution;
        def.isSensor = bd.trigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(c);
        // CreateFixture clones the shape, so the local list may go out of scope afterwards.
        bd.fixtures.push_back(body->CreateFixture(&def));
    }
    // An empty shape list still records the body, so an unchanged collider is not rebuilt.
    bd.body = body;
    MarkMassDirty(body);
}

void PhysicsSystem::ForEachFixture(const Collider2D& c, const std::function<void(b2Fixture*)>& f) {
    for (b2Fixture* fx : c.binding_.fixtures) f(fx);
}

// With fixtures, passes their body-space shapes and the body's transform. Without them, builds the
// shapes straight in world space and passes an identity transform; those shapes live only until
// this returns, so the callback must not keep pointers to them.
void PhysicsSystem::ForEachWorldShape(const Collider2D& c,
                                      const std::function<void(const b2Shape&, const b2Transform&)>& f) {
    auto& bd = c.binding_;
    if (!bd.fixtures.empty()) {
        for (b2Fixture* fx : bd.fixtures) f(*fx->GetShape(), fx->GetBody()->GetTransform());
        return;
    }
    if (!c.gameObject()) return;
    std::vector<LocalShape> local;
    c.CollectShapes(local);
    std::vector<BuiltShape> built;
    AppendShapes(local, Affine2::ToAncestor(c.gameObject(), nullptr), built);
    b2Transform identity;
    identity.SetIdentity();
    for (auto& s : built) f(AsShape(s), identity);
}

// ---- the step ----

void PhysicsSystem::SyncTransforms() {
    // The order matters: bodies take their poses and settings first, then colliders may rebuild
    // fixtures, which upsets the mass, and the last pass sets it right. SyncCollider may append to
    // bodies_, which is fine while colliders_ is being walked.
    for (Rigidbody2D* rb : bodies_) SyncBody(rb);
    for (Collider2D* c : colliders_) SyncCollider(c);
    for (Rigidbody2D* rb : bodies_) ApplyMass(rb);
}

void PhysicsSystem::Step(float dt) {
    (void)LayerTable::Get();  // (re)read before Box2D's filter needs it
    SyncTransforms();

    struct Kept {
        Rigidbody2D* rb;
        b2Vec2 position;
        float angle;
        bool restoreLinear = false, restoreAngular = false;
        b2Vec2 linear{0, 0};
        float angular = 0;
    };
    std::vector<Kept> kept;
    kept.reserve(bodies_.size());
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        // Taken before any move target is applied, so a static body teleported below also counts
        // as moved and its object follows.
        Kept k{rb, body->GetPosition(), body->GetAngle(), false, false, {}, 0};
        bool isStatic = body->GetType() == b2_staticBody;
        if (rb->moveTarget_) {
            b2Vec2 target = engine::ToB2(*rb->moveTarget_);
            if (isStatic) {
                body->SetTransform(target, body->GetAngle());
            } else {
                k.restoreLinear = true;
                k.linear = body->GetLinearVelocity();
                // The velocity that closes the gap in one step: from x = 1 to x = 2 with dt = 0.02
                // it is 50. The body thus sweeps there and meets contacts on the way; its own
                // velocity is put back after the step. dt must not be zero.
                body->SetLinearVelocity((1.0f / dt) * (target - body->GetPosition()));
            }
            rb->moveTarget_.reset();
        }
        if (rb->rotateTarget_) {
            float target = *rb->rotateTarget_ * kDeg2Rad;
            if (isStatic) {
                body->SetTransform(body->GetPosition(), target);
            } else {
                k.restoreAngular = true;
                k.angular = body->GetAngularVelocity();
                body->SetAngularVelocity((target - body->GetAngle()) / dt);
            }
            rb->rotateTarget_.reset();
        }
        kept.push_back(k);
    }

    world_->Step(dt, kVelocityIterations, kPositionIterations);

    for (auto& k : kept) {
        b2Body* body = k.rb->body_;
        if (k.restoreLinear) body->SetLinearVelocity(k.linear);
        if (k.restoreAngular) body->SetAngularVelocity(k.angular);
        b2Vec2 p = body->GetPosition();
        float angle = body->GetAngle();
        // Unmoved bodies leave their transform alone, which spares it rounding from the conversion
        // to radians and back.
        if (p == k.position && angle == k.angle) continue;
        GameObject* o = k.rb->gameObject();
        // Physics knows only x and y, so the object's z is kept.
        o->setPosition({p.x, p.y, o->position().z});
        if (angle != k.angle) o->setRotation(angle * kRad2Deg);
        // Read back from the object rather than taken from the body: SyncBody compares exactly,
        // and a rounding difference would look like a move by the game.
        k.rb->syncedPosition_ = o->position().xy();
        k.rb->syncedRotation_ = o->rotation();
    }

    // After the write-back, so contact handlers see the poses this step produced.
    contacts_.Update(GatherContacts(*world_, colliders_));
}

// Forgets every registration and starts an empty world. Body pointers are only nulled, since the
// old world frees its bodies itself. Components removed later find themselves unlisted, and their
// removal does nothing to the new world.
void PhysicsSystem::Reset() {
    for (Rigidbody2D* rb : bodies_) {
        rb->body_ = nullptr;
        rb->listed_ = false;
    }
    for (Collider2D* c : colliders_) c->binding_ = detail::ColliderBinding{};
    bodies_.clear();
    colliders_.clear();
    contacts_.Clear();
    // The old world goes while its filter still exists, because it holds a plain pointer to it.
    world_.reset();
    world_ = std::make_unique<b2World>(b2Vec2(0, 0));
    filter_ = std::make_unique<LayerFilter>();
    world_->SetContactFilter(filter_.get());
    // Sleeping bodies skip contact updates, so a collider moved or enabled next to one would go
    // unnoticed; the game has few bodies, so every body stays awake.
    world_->SetAllowSleeping(false);
    queriesHitTriggers = true;
    queriesStartInColliders = true;
}

}  // namespace engine
