/*
 * Gives game code one interface to a rigid body whether or not a Box2D body currently exists.
 * Getters read the live body and otherwise fall back to the held velocities or the object's
 * transform. The velocity setters store the held value first, then push it to the body if there is
 * one. Angles are degrees on this side and radians in Box2D, so they are converted at this
 * boundary.
 */
#include "engine/physics/rigidbody2d.h"

#include <box2d/b2_body.h>

#include "engine/physics/b2_convert.h"
#include "engine/physics/physics_system.h"
#include "engine/reflect/registry.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() { PhysicsSystem::Get().RemoveBody(this); }

void Rigidbody2D::OnEnable() { PhysicsSystem::Get().AddBody(this); }

void Rigidbody2D::OnDisable() { PhysicsSystem::Get().RemoveBody(this); }

Vec2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : heldVelocity_; }

void Rigidbody2D::setVelocity(Vec2 v) {
    heldVelocity_ = v;
    if (!body_) return;
    // Box2D ignores a velocity set on a static body, so a bodyType just changed from Static has to
    // reach the body before the velocity does.
    PhysicsSystem::Get().ApplySettings(this);
    body_->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : heldAngularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    heldAngularVelocity_ = degreesPerSecond;
    if (!body_) return;
    PhysicsSystem::Get().ApplySettings(this);
    body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vec2 Rigidbody2D::position() const { return body_ ? FromB2(body_->GetPosition()) : gameObject()->position().xy(); }

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRad2Deg : gameObject()->rotation(); }

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (bodyType != RigidbodyType2D::Dynamic) return;
    // With mass 2, an impulse of (4, 0) adds (2, 0) to the held velocity. The lower bound on mass
    // keeps a zero mass from dividing by zero. A plain force is dropped, as there is no step for
    // it to act over.
    if (!body_) {
        // No body yet: an impulse still changes the velocity the body will start with.
        if (mode == ForceMode2D::Impulse) heldVelocity_ += force / std::max(mass, 1e-4f);
        return;
    }
    // The mass from data must be in place before an impulse turns into velocity.
    PhysicsSystem::Get().ApplySettings(this);
    // The true argument wakes a sleeping body, which would otherwise ignore the push.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body_->ApplyForceToCenter(ToB2(force), true);
}

// Only records the target, so a second call before the next physics step replaces the first.
void Rigidbody2D::MovePosition(Vec2 p) { moveTarget_ = p; }

void Rigidbody2D::MoveRotation(float degrees) { rotateTarget_ = degrees; }

MIMIC_REGISTER(Rigidbody2D) {
    type.field("bodyType", &Rigidbody2D::bodyType)
        .field("mass", &Rigidbody2D::mass)
        .field("drag", &Rigidbody2D::drag)
        .field("angularDrag", &Rigidbody2D::angularDrag)
        .field("freezeRotation", &Rigidbody2D::freezeRotation)
        .field("simulated", &Rigidbody2D::simulated);
}

}  // namespace engine
