#pragma once
// Base of the 2D colliders. A collider belongs to the first enabled Rigidbody2D on its object or
// its parents; without one it is static and follows its object's transform. The object's layer
// decides what it meets (layers.json); its transform's scale scales the shapes.
//
// Triggers report OnTriggerEnter2D/Stay2D/Exit2D, solid pairs OnCollisionEnter2D/Stay2D/Exit2D,
// after each physics step, to every component of the collider's object and of its rigid body's
// object (disabled components too, so a handler can switch itself on in response). A pair needs a
// dynamic or kinematic body on at least one side. Disabling the collider, deactivating its object
// or destroying it reports the exits at once; after that it is never reported again.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/affine2.h"
#include "engine/physics/bounds2d.h"
#include "engine/physics/local_shape.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

namespace detail {
// Where a collider's fixtures are and what they were built from.
struct ColliderBinding {
    bool registered = false;
    b2Body* body = nullptr;     // the body carrying the fixtures
    b2Body* ownBody = nullptr;  // the static body used while no rigid body is attached
    Vec2 ownPosition;           // the transform the static body was last placed at
    float ownRotation = 0;
    std::vector<b2Fixture*> fixtures;
    Affine2 toBody;             // collider space to body frame, as built
    std::vector<LocalShape> shapes;
    bool trigger = false;
    int layer = 0;
    float friction = 0;
};
}  // namespace detail

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;
    // A solid pair's friction is the geometric mean of its two sides', so 0 on either side lets
    // a body slide freely along walls and round corners (the actors' bodies are so).
    float friction = 0.4f;

    ~Collider2D() override;

    // The rigid body this collider moves with: the first enabled one on its object or parents.
    Rigidbody2D* attachedRigidbody() const;
    // World-space box around the shapes.
    Bounds2D bounds() const;
    // The point of the collider nearest to `position`; `position` itself when it lies inside.
    Vec2 ClosestPoint(Vec2 position) const;
    bool OverlapPoint(Vec2 point) const;

    // The primitives of this collider in its object's own space (offset included).
    virtual void CollectShapes(std::vector<LocalShape>& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Rebuilds the fixtures now instead of at the next physics step (for bulk changes of shape).
    void RefreshShape();

private:
    friend class PhysicsSystem;
    detail::ColliderBinding binding_;
};

}  // namespace engine
