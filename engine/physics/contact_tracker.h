#pragma once
// Remembers which collider pairs touch and turns each step's observations into enter, stay and
// exit reports. Reports go out after the step, never from inside Box2D. Pairs are held by Ref, so
// a collider that is gone can never be reported.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collision2d.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

enum class ContactStage { Enter, Stay, Exit };

// One touching pair seen after a step; `a` is the collider with the lower key.
struct ObservedContact {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool trigger = false;
    std::vector<ContactPoint2D> points;  // normals point from b towards a
};

class ContactTracker {
public:
    static std::uint64_t KeyOf(const Collider2D* c);

    // Reports, in this order: exits of pairs no longer seen, enters of new pairs, stays of the rest.
    void Update(const std::vector<ObservedContact>& observed);
    // Exits for every reported pair of the collider, delivered now (it is being disabled).
    void ColliderGone(const Collider2D* c, bool deliver);
    bool Touching(const Collider2D* a, const Collider2D* b) const;
    void Clear();

private:
    struct Key {
        std::uint64_t a = 0, b = 0;
        bool trigger = false;
        auto operator<=>(const Key&) const = default;
    };
    struct Pair {
        Ref<Collider2D> a, b;
        Ref<Rigidbody2D> bodyA, bodyB;
        // Each side hears its exit only if it heard the enter.
        bool enteredA = false, enteredB = false;
        bool entered() const { return enteredA || enteredB; }
        std::uint64_t seen = 0;
    };
    static Key KeyFor(const Collider2D* a, const Collider2D* b, bool trigger);
    void Deliver(const Key& key, ContactStage stage, const ObservedContact* data);
    static void DeliverExit(const Pair& pair, bool trigger);

    std::map<Key, Pair> pairs_;
    std::uint64_t step_ = 0;
};

}  // namespace engine
