/*
 * Builds small physics scenes for the tests and records the contact hooks that fire in them. A
 * test makes objects with Make(), gives them colliders and bodies, runs Steps() and then reads the
 * log through Count() or HeardBy(). The log is one list for the whole program, filled by each
 * ContactLog and emptied by SetUp(), so no lines pass from one test to the next.
 */
#pragma once
// Worlds of a few bodies and colliders, stepped one physics step per frame.
#include <string>
#include <vector>

#include "engine/core/lifecycle.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/tilemap_collider2d.h"
#include "support/world_fixture.h"

namespace physics_testing {

// Every contact hook heard, as "<hearer>:<hook>:<other object>".
inline std::vector<std::string>& Heard() {
    static std::vector<std::string> log;
    return log;
}

class ContactLog : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D* c) override { Note("TriggerEnter", c->gameObject()->name()); }
    void OnTriggerStay2D(engine::Collider2D* c) override { Note("TriggerStay", c->gameObject()->name()); }
    void OnTriggerExit2D(engine::Collider2D* c) override { Note("TriggerExit", c->gameObject()->name()); }
    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        Note("CollisionEnter", c.gameObject->name());
        // Copied on enter only, so a later stay or exit leaves the enter's data for the test to
        // read.
        lastCollision = c;
    }
    void OnCollisionStay2D(const engine::Collision2D& c) override { Note("CollisionStay", c.gameObject->name()); }
    void OnCollisionExit2D(const engine::Collision2D& c) override { Note("CollisionExit", c.gameObject->name()); }

    engine::Collision2D lastCollision;

private:
    void Note(const char* hook, const std::string& other) { Heard().push_back(name() + ":" + hook + ":" + other); }
};

class PhysicsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Heard().clear();
    }

    // One frame per physics step.
    void Steps(int n) { engine::Loop::RunFrames(n, engine::Time::fixedDeltaTime()); }

    engine::GameObject* Make(const std::string& name, engine::Vec2 at, int layer = 0, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine::World::CreateGameObject(name, parent);
        o->setLayer(layer);
        o->setPosition(at);
        return o;
    }
    engine::BoxCollider2D* Box(engine::GameObject* o, engine::Vec2 size = {1, 1}, bool trigger = false) {
        auto* c = o->AddComponent<engine::BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        // The size was set after the collider was added, so the change is pushed through here;
        // tests can then query without running a step.
        engine::Physics2D::SyncTransforms();
        return c;
    }
    engine::CircleCollider2D* Circle(engine::GameObject* o, float radius = 0.5f, bool trigger = false) {
        auto* c = o->AddComponent<engine::CircleCollider2D>();
        c->radius = radius;
        c->isTrigger = trigger;
        engine::Physics2D::SyncTransforms();
        return c;
    }
    engine::Rigidbody2D* Body(engine::GameObject* o, engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic) {
        auto* rb = o->AddComponent<engine::Rigidbody2D>();
        rb->bodyType = type;
        // Keeps contacts from turning the body, so positions can be worked out by hand.
        rb->freezeRotation = true;
        return rb;
    }
    // Only the hooks heard by `who`.
    std::vector<std::string> HeardBy(const std::string& who) const {
        // Matching the name plus a colon at the very start skips lines where the name is the other
        // object, and "Hero" does not match a hearer called "Hero2".
        std::vector<std::string> out;
        for (auto& line : Heard())
            if (line.rfind(who + ":", 0) == 0) out.push_back(line);
        return out;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : Heard()) n += l == line;
        return n;
    }
};

}  // namespace physics_testing
