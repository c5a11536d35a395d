#pragma once
// World queries and settings of 2D physics. Queries see the world as of the last physics step
// (plus colliders enabled since); Physics2D::SyncTransforms brings it up to the transforms first.
// Every query takes a layer mask; triggers are hit while queriesHitTriggers is on (the default).
// Colliders being destroyed are never returned. The pointers returned stay valid until the end of
// the frame (destruction waits for it); keep a Ref<Collider2D> to hold on to one longer.
#include <limits>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"

namespace engine {

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // of the cast length

    Rigidbody2D* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    explicit operator bool() const { return collider != nullptr; }
};

// What a debug view draws: one entry per Box2D shape, in world space.
struct PhysicsDebugShape {
    enum class Kind { Circle, Polygon };
    Kind kind = Kind::Polygon;
    Vec2 center;
    float radius = 0;
    std::vector<Vec2> vertices;
    bool isTrigger = false;
    bool isStatic = false;
    int layer = 0;
};

namespace Physics2D {

inline constexpr int kIgnoreRaycastLayer = 2;
// Every layer but IgnoreRaycast, as queries use by default.
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
inline constexpr int kAllLayers = ~0;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

Collider2D* OverlapPoint(Vec2 point, LayerMask layerMask = kDefaultRaycastLayers);
std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask layerMask = kDefaultRaycastLayers);
Collider2D* OverlapCircle(Vec2 point, float radius, LayerMask layerMask = kDefaultRaycastLayers);
std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, LayerMask layerMask = kDefaultRaycastLayers);
// The same into `results` (cleared first), which keeps its capacity from call to call.
void OverlapCircleAll(Vec2 point, float radius, LayerMask layerMask, std::vector<Collider2D*>& results);
// A box of `size` centred on `point`, turned by `angle` degrees.
Collider2D* OverlapBox(Vec2 point, Vec2 size, float angle, LayerMask layerMask = kDefaultRaycastLayers);
std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, float angle, LayerMask layerMask = kDefaultRaycastLayers);

// The first collider along the ray. A ray that starts inside a collider hits it at distance 0
// while queriesStartInColliders is on (the default). A zero direction hits nothing.
RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                     LayerMask layerMask = kDefaultRaycastLayers);
// Every collider along the ray, nearest first, each once.
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                     LayerMask layerMask = kDefaultRaycastLayers);
RaycastHit2D Linecast(Vec2 start, Vec2 end, LayerMask layerMask = kDefaultRaycastLayers);

// The point of the collider nearest to `position` (`position` itself when inside).
Vec2 ClosestPoint(Vec2 position, const Collider2D* collider);
// Whether the two colliders are in a reported contact (trigger or collision) right now.
bool IsTouching(const Collider2D* a, const Collider2D* b);

bool queriesHitTriggers();
void setQueriesHitTriggers(bool hit);
bool queriesStartInColliders();
void setQueriesStartInColliders(bool hit);

// The layer matrix of layers.json, changeable at run time.
bool GetIgnoreLayerCollision(int layer1, int layer2);
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
int GetLayerCollisionMask(int layer);

// Bodies and static colliders follow their transforms now rather than at the next step.
void SyncTransforms();

std::vector<PhysicsDebugShape> DebugShapes();

}  // namespace Physics2D
}  // namespace engine
