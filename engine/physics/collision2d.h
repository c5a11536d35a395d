#pragma once
// What a collision hook receives, seen from the receiving side: `collider` and `gameObject` are the
// other party's, `otherCollider` is the receiver's own. The pointers are valid during the call only.
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;       // points from the other collider towards the receiver's
    float separation = 0;
};

struct Collision2D {
    Collider2D* collider = nullptr;         // the other party's collider
    Collider2D* otherCollider = nullptr;    // the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;       // the other party's rigid body, if any
    Rigidbody2D* otherRigidbody = nullptr;  // the receiver's rigid body, if any
    GameObject* gameObject = nullptr;       // the other party: its rigid body's object, else its collider's
    std::vector<ContactPoint2D> contacts;   // empty on exit

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
