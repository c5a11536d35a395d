#pragma once
// A 2D rigid body. Its object's transform and the body follow each other: a transform moved by
// code moves the body at the next physics step; after each step the transform takes the body's
// position and rotation. The world has no gravity; one world unit is one cell.
#include <optional>

#include "engine/core/component.h"
#include "engine/physics/physics_enums.h"

class b2Body;

namespace engine {

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;
    float drag = 0;            // linear damping
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    bool simulated = true;     // false takes the body and its colliders out of the world

    ~Rigidbody2D() override;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);
    // The body's pose as of the last physics step (or the transform before the first).
    Vec2 position() const;
    float rotation() const;  // degrees
    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }

    // A force acts over the next step; an impulse changes the velocity at once. Kinematic and
    // static bodies ignore both.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddImpulse(Vec2 impulse) { AddForce(impulse, ForceMode2D::Impulse); }
    // Reaches the position (rotation) over the next step, sweeping through what lies between;
    // the velocity set by code is kept.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    b2Body* body_ = nullptr;
    bool listed_ = false;
    // Kept while there is no body (before the first enable, while disabled).
    Vec2 heldVelocity_;
    float heldAngularVelocity_ = 0;
    float appliedMass_ = -1;
    bool massDirty_ = true;
    std::optional<Vec2> moveTarget_;
    std::optional<float> rotateTarget_;
    Vec2 syncedPosition_;
    float syncedRotation_ = 0;
};

}  // namespace engine
