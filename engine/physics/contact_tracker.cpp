#include "engine/physics/contact_tracker.h"

#include <functional>

#include "engine/core/lifecycle.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {
namespace {
using Call = std::function<void(Component*)>;

// Calls a hook on every component of the receiving side: the collider's object and, when
// different, its rigid body's object. `alive` is checked before each call, since a hook may
// destroy or disable what the report is about.
void Notify(GameObject* own, GameObject* body, const char* hook, const std::function<bool()>& alive, const Call& call) {
    if (body == own) body = nullptr;
    std::vector<Ref<Component>> targets;
    for (GameObject* o : {own, body})
        if (o && o->activeInHierarchy() && !o->isDestroying())
            for (auto& c : o->components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || c->isDestroying() || !c->hasAwoken() || !c->gameObject()->activeInHierarchy()) continue;
        if (!alive()) return;
        Lifecycle::Guard(c, hook, [&] { call(c); });
    }
}

bool Standing(const Collider2D* c) { return !c->isDestroying() && !c->gameObject()->isDestroying(); }

GameObject* ObjectOf(Rigidbody2D* body) { return body ? body->gameObject() : nullptr; }

Collision2D MakeCollision(Collider2D* self, Rigidbody2D* selfBody, Collider2D* other, Rigidbody2D* otherBody) {
    Collision2D c;
    c.collider = other;
    c.otherCollider = self;
    c.rigidbody = otherBody;
    c.otherRigidbody = selfBody;
    c.gameObject = otherBody ? otherBody->gameObject() : other->gameObject();
    return c;
}

// The two sides of one report, for the receiver `self` meeting `other`.
void NotifySide(const Ref<Collider2D>& selfRef, const Ref<Rigidbody2D>& selfBodyRef, const Ref<Collider2D>& otherRef,
                const Ref<Rigidbody2D>& otherBodyRef, bool trigger, ContactStage stage, const ObservedContact* data,
                bool flip, const std::function<bool()>& pairGoesOn, bool otherMayBeGoing = false) {
    Collider2D* self = selfRef.get();
    Collider2D* other = otherRef.get();
    if (!self || !other) return;
    Rigidbody2D* selfBody = selfBodyRef.get();
    // A party that is being destroyed gets no new enters or stays, but its exits still go out.
    auto alive = [&] {
        Collider2D* s = selfRef.get();
        Collider2D* o = otherRef.get();
        if (!s || !o) return false;
        return stage == ContactStage::Exit || (Standing(s) && (otherMayBeGoing || Standing(o)) && pairGoesOn());
    };
    GameObject* own = self->gameObject();
    GameObject* bodyObject = ObjectOf(selfBody);
    if (trigger) {
        const char* hook = stage == ContactStage::Enter ? "OnTriggerEnter2D"
                           : stage == ContactStage::Stay ? "OnTriggerStay2D"
                                                         : "OnTriggerExit2D";
        Notify(own, bodyObject, hook, alive, [&](Component* c) {
            Collider2D* o = otherRef.get();
            if (stage == ContactStage::Enter) c->OnTriggerEnter2D(o);
            else if (stage == ContactStage::Stay) c->OnTriggerStay2D(o);
            else c->OnTriggerExit2D(o);
        });
        return;
    }
    Collision2D collision = MakeCollision(self, selfBody, other, otherBodyRef.get());
    if (data) {
        float sign = flip ? -1.0f : 1.0f;
        collision.contacts = data->points;
        for (auto& p : collision.contacts) p.normal = p.normal * sign;
    }
    const char* hook = stage == ContactStage::Enter ? "OnCollisionEnter2D"
                       : stage == ContactStage::Stay ? "OnCollisionStay2D"
                                                     : "OnCollisionExit2D";
    Notify(own, bodyObject, hook, alive, [&](Component* c) {
        if (stage == ContactStage::Enter) c->OnCollisionEnter2D(collision);
        else if (stage == ContactStage::Stay) c->OnCollisionStay2D(collision);
        else c->OnCollisionExit2D(collision);
    });
}
}  // namespace

std::uint64_t ContactTracker::KeyOf(const Collider2D* c) {
    return (static_cast<std::uint64_t>(c->instanceId()) << 32) | c->generation();
}

ContactTracker::Key ContactTracker::KeyFor(const Collider2D* a, const Collider2D* b, bool trigger) {
    return {KeyOf(a), KeyOf(b), trigger};
}

void ContactTracker::Update(const std::vector<ObservedContact>& observed) {
    ++step_;
    std::vector<std::pair<Key, const ObservedContact*>> enters, stays;
    for (auto& o : observed) {
        Key key = KeyFor(o.a, o.b, o.trigger);
        auto [it, inserted] = pairs_.try_emplace(key);
        Pair& p = it->second;
        if (p.seen == step_) continue;
        if (inserted) {
            p.a = o.a;
            p.b = o.b;
        }
        p.seen = step_;
        p.bodyA = o.a->attachedRigidbody();
        p.bodyB = o.b->attachedRigidbody();
        (p.entered() ? stays : enters).emplace_back(key, &o);
    }
    std::vector<std::pair<Key, Pair>> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seen != step_) {
            exits.emplace_back(it->first, it->second);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, pair] : exits)
        DeliverExit(pair, key.trigger);
    for (auto& [key, data] : enters) Deliver(key, ContactStage::Enter, data);
    for (auto& [key, data] : stays) Deliver(key, ContactStage::Stay, data);
}

void ContactTracker::Deliver(const Key& key, ContactStage stage, const ObservedContact* data) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    Pair pair = it->second;  // the map may change under the hooks
    auto standing = [&] { return pair.a.get() && pair.b.get() && Standing(pair.a.get()) && Standing(pair.b.get()); };
    if (!standing()) return;
    // A hook may end the pair (disabling a collider reports its exits at once): nothing of the
    // enter or stay may follow.
    auto goesOn = [&] { return pairs_.count(key) > 0; };
    if (stage == ContactStage::Enter) it->second.enteredA = true;
    NotifySide(pair.a, pair.bodyA, pair.b, pair.bodyB, key.trigger, stage, data, false, goesOn);
    // A hook of the first side may have ended the pair or destroyed a party.
    it = pairs_.find(key);
    if (stage == ContactStage::Enter && it == pairs_.end() && pair.a.get() && PhysicsSystem::IsLive(pair.b.get())) {
        // The first side ended the pair on this touch, its own collider gone (a shot ending on
        // what it hit, a crate switching its collider off as it breaks): the other side still
        // hears the touch of this step, then the exit at once, whichever side the step happened
        // to report first. A side whose collider the first one took away hears nothing.
        auto always = [] { return true; };
        NotifySide(pair.b, pair.bodyB, pair.a, pair.bodyA, key.trigger, ContactStage::Enter, data, true, always, true);
        NotifySide(pair.b, pair.bodyB, pair.a, pair.bodyA, key.trigger, ContactStage::Exit, nullptr, true, always);
        return;
    }
    if (it == pairs_.end() || !standing()) return;
    if (stage == ContactStage::Enter) it->second.enteredB = true;
    NotifySide(pair.b, pair.bodyB, pair.a, pair.bodyA, key.trigger, stage, data, true, goesOn);
}

void ContactTracker::DeliverExit(const Pair& pair, bool trigger) {
    auto always = [] { return true; };
    if (pair.enteredA)
        NotifySide(pair.a, pair.bodyA, pair.b, pair.bodyB, trigger, ContactStage::Exit, nullptr, false, always);
    if (pair.enteredB)
        NotifySide(pair.b, pair.bodyB, pair.a, pair.bodyA, trigger, ContactStage::Exit, nullptr, true, always);
}

void ContactTracker::ColliderGone(const Collider2D* c, bool deliver) {
    std::uint64_t k = KeyOf(c);
    std::vector<std::pair<Key, Pair>> gone;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.a == k || it->first.b == k) {
            gone.emplace_back(it->first, it->second);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    if (!deliver) return;
    for (auto& [key, pair] : gone) DeliverExit(pair, key.trigger);
}

bool ContactTracker::Touching(const Collider2D* a, const Collider2D* b) const {
    std::uint64_t ka = KeyOf(a), kb = KeyOf(b);
    if (ka > kb) std::swap(ka, kb);
    for (bool trigger : {false, true})
        if (auto it = pairs_.find({ka, kb, trigger}); it != pairs_.end() && it->second.entered()) return true;
    return false;
}

void ContactTracker::Clear() { pairs_.clear(); }

}  // namespace engine
