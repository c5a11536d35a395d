/*
 * Takes components through Awake, OnEnable, Start, OnDisable and OnDestroy, and frees destroyed
 * objects. Activation flattens a tree into a list, wakes and enables what is on it, and queues
 * first starts for RunPendingStarts. Destruction has two stages: teardown runs the hooks during
 * the call, and ProcessDestroyQueue releases the memory later. Flags on the component (awoken_,
 * enableCalled_, started_, destroying_) record the steps already taken. They change before the
 * matching hook runs, so a hook that calls back in here does not set off the same step twice.
 */
#include "engine/core/lifecycle.h"

#include <algorithm>

#include "engine/core/destroy_hooks.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/routine/scheduler.h"

namespace engine {
namespace {
struct TimedDestroy {
    Ref<Object> target;
    double due;
};
// The lists hold Ref, not raw pointers, because a target can be freed while it waits; get() then
// gives null and the entry is skipped.
struct State {
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<TimedDestroy> timed;
};
State& S() {
    static State s;
    return s;
}

// Post-order: children first, then the object's own components.
void CollectPostOrder(GameObject* o, std::vector<Component*>& out) {
    // An inactive object cuts off its whole subtree, even children whose own flag is set.
    if (!o->activeSelf()) return;
    for (auto& child : o->children()) CollectPostOrder(child.get(), out);
    for (auto& c : o->components())
        if (!c->isDestroying()) out.push_back(c.get());
}

// Parents come before children, and components being destroyed are included, so CollectRunning has
// to filter them out itself.
void CollectPreOrder(GameObject* o, std::vector<Component*>& out) {
    if (!o->activeSelf()) return;
    for (auto& c : o->components()) out.push_back(c.get());
    for (auto& child : o->children()) CollectPreOrder(child.get(), out);
}

std::string Describe(const Component* c) {
    if (!c) return "?";
    std::string where = c->gameObject() ? c->gameObject()->path() : std::string("(detached)");
    return where + " [" + TypeNameOf(*c) + "]";
}
}  // namespace

void Lifecycle::ReportFailure(const Component* c, std::string_view hook, std::string_view what) {
    Log::Error("Failure in " + std::string(hook) + " of " + Describe(c) + ": " + std::string(what));
}

void Lifecycle::Activate(GameObject* changed) { Activate(std::vector<GameObject*>{changed}); }

void Lifecycle::Activate(const std::vector<GameObject*>& roots) {
    std::vector<Component*> order;
    for (GameObject* root : roots)
        if (root && root->activeInHierarchy()) CollectPostOrder(root, order);
    for (Component* c : order) {
        // A tree that is activated again skips Awake here but still gets OnEnable below.
        if (c->awoken_ || c->isDestroying()) continue;
        c->awoken_ = true;
        Guard(c, "Awake", [&] { c->Awake(); });
    }
    for (Component* c : order) {
        // An Awake may have deactivated part of the tree or disabled a component.
        if (c->isDestroying() || !c->enabled_ || c->enableCalled_ || !c->gameObject()->activeInHierarchy()) continue;
        c->enableCalled_ = true;
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
        // Disabling and re-enabling before the first Start queues the component twice;
        // RunPendingStarts skips the second entry because started_ is set by then.
        if (!c->started_) S().pendingStarts.emplace_back(c);
    }
}

void Lifecycle::Deactivate(GameObject* changed) {
    std::vector<Component*> order;
    // The changed object itself is already inactive; walk it as if active.
    for (auto& c : changed->components()) order.push_back(c.get());
    // Children that were already inactive are left out. enabled_ is not touched, so a later
    // Activate can enable the same components again.
    for (auto& child : changed->children()) CollectPreOrder(child.get(), order);
    for (Component* c : order) {
        RoutineScheduler::StopAllOf(c);
        if (!c->enableCalled_) continue;
        c->enableCalled_ = false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
}

void Lifecycle::EnableComponent(Component* c) {
    // A component that has not woken is left to Activate, which calls Awake before OnEnable.
    if (c->enableCalled_ || !c->awoken_ || !c->gameObject() || !c->gameObject()->activeInHierarchy()) return;
    c->enableCalled_ = true;
    Guard(c, "OnEnable", [&] { c->OnEnable(); });
    if (!c->started_) S().pendingStarts.emplace_back(c);
}

void Lifecycle::DisableComponent(Component* c) {
    // OnDisable only answers an earlier OnEnable, so teardown can call this without checking
    // first.
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    Guard(c, "OnDisable", [&] { c->OnDisable(); });
}

void Lifecycle::AwakeAddedComponent(Component* c) {
    if (c->gameObject()->isDestroying()) {
        c->destroying_ = true;  // added to an object on its way out: it goes with it, unwoken
        return;
    }
    // On an inactive object the component stays unwoken until Activate reaches it.
    if (!c->gameObject()->activeInHierarchy()) return;
    c->awoken_ = true;
    Guard(c, "Awake", [&] { c->Awake(); });
    EnableComponent(c);
}

void Lifecycle::RunPendingStarts() {
    // A Start may activate more objects; their entries land in the emptied list and run in the
    // next round of this same call.
    while (!S().pendingStarts.empty()) {
        auto pending = std::move(S().pendingStarts);
        S().pendingStarts.clear();
        for (auto& ref : pending) {
            Component* c = ref.get();
            // An entry whose component is inactive is dropped, not kept: started_ is still false,
            // so its next OnEnable queues it again.
            if (!c || c->started_ || c->isDestroying() || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            Guard(c, "Start", [&] { c->Start(); });
        }
    }
}

// The tree and every component on it leave the look-ups at once; they are freed at frame end.
void Lifecycle::MarkDestroying(GameObject* o) {
    o->ForEachInTree([](GameObject* g) {
        g->destroying_ = true;
        for (auto& c : g->components()) {
            c->destroying_ = true;
            RoutineScheduler::StopAllOf(c.get());
        }
    });
}

void Lifecycle::Destroy(Object* target, float delay) {
    if (!target || target->isDestroying()) return;
    // With a delay the target stays fully alive until it is due: at time 2.0 a delay of 0.5 gives
    // due 2.5, and the first ProcessDestroyQueue at or after 2.5 tears it down. A zero or negative
    // delay tears down now.
    if (delay > 0) {
        S().timed.push_back({Ref<Object>(target), Time::time() + delay});
        return;
    }
    if (auto* o = dynamic_cast<GameObject*>(target))
        TearDown(o);
    else if (auto* c = dynamic_cast<Component*>(target))
        TearDownComponent(c);
    else
        target->destroying_ = true;
    S().destroyQueue.emplace_back(target);
}

void Lifecycle::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* o = dynamic_cast<GameObject*>(target)) {
        if (!o->isDestroying()) TearDown(o);
        Free(o);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        // A target already torn down by Destroy gets no second round of hooks, only its memory
        // freed; its entry in destroyQueue then reads null.
        if (!c->isDestroying()) TearDownComponent(c);
        FreeComponent(c);
    }
}

bool Lifecycle::HasPendingDestroys() { return !S().destroyQueue.empty(); }

void Lifecycle::ProcessDestroyQueue() {
    auto& timed = S().timed;
    // Walks by index because Destroy runs hooks that may append to timed, which would invalidate
    // iterators. After an erase, i stays put since the next entry has moved into its slot.
    for (std::size_t i = 0; i < timed.size();) {
        if (timed[i].due <= Time::time()) {
            Object* o = timed[i].target.get();
            timed.erase(timed.begin() + static_cast<std::ptrdiff_t>(i));
            // Zero delay puts the target in destroyQueue, so the loop below frees it in this same
            // call.
            if (o) Destroy(o, 0);
        } else {
            ++i;
        }
    }
    while (!S().destroyQueue.empty()) {
        auto queue = std::move(S().destroyQueue);
        S().destroyQueue.clear();
        for (auto& ref : queue) {
            Object* o = ref.get();
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o))
                Free(g);
            else if (auto* c = dynamic_cast<Component*>(o))
                FreeComponent(c);
        }
    }
}

// At the call: out of the look-ups, routines and delayed calls ended, OnDisable, OnDestroy (for a
// component that woke), then the destroy hooks. The memory stays until the frame ends.
void Lifecycle::TearDownComponent(Component* c) {
    c->destroying_ = true;
    RoutineScheduler::StopAllOf(c);
    RoutineScheduler::CancelInvokesOf(c);
    DisableComponent(c);
    if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    // The cast to void pointer yields the address of the complete object, whichever base class c
    // points through.
    RunComponentDestroyHooks(dynamic_cast<const void*>(c), Describe(c));
}

void Lifecycle::FreeComponent(Component* c) {
    GameObject* owner = c->gameObject();
    if (!owner) return;
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Lifecycle::TearDown(GameObject* o) {
    bool wasActive = o->activeInHierarchy();
    // Marking the whole tree before any hook runs makes a nested Destroy on part of it return
    // early.
    MarkDestroying(o);
    std::vector<Ref<Component>> order;
    o->ForEachInTree([&](GameObject* g) {
        for (auto& c : g->components()) order.emplace_back(c.get());
    });
    // Three passes over the tree: each OnDisable comes before the first OnDestroy, and the destroy
    // hooks come last. The Refs are read afresh each time because a hook may free a component on
    // the list.
    for (auto& ref : order)
        if (Component* c = ref.get()) {
            RoutineScheduler::CancelInvokesOf(c);
            if (wasActive) DisableComponent(c);
        }
    for (auto& ref : order)
        if (Component* c = ref.get(); c && c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    for (auto& ref : order)
        if (Component* c = ref.get()) RunComponentDestroyHooks(dynamic_cast<const void*>(c), Describe(c));
}

void Lifecycle::Free(GameObject* o) {
    // Ownership moves out before the erase, so the object's destructor runs on return, when the
    // list no longer holds it.
    std::unique_ptr<GameObject> owned;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == o; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    };
    if (o->parent_)
        take(o->parent_->children_);
    else if (o->scene_)
        take(o->scene_->roots_);
}

std::vector<Component*> Lifecycle::CollectRunning() {
    std::vector<Component*> all, out;
    for (auto& scene : World::Scenes())
        for (auto& root : scene->roots_) CollectPreOrder(root.get(), all);
    out.reserve(all.size());
    // Requiring started_ keeps Update from reaching a component before its Start.
    for (Component* c : all)
        if (c->started_ && c->enabled_ && !c->isDestroying()) out.push_back(c);
    return out;
}

// Drops waiting starts and destroys without running their hooks.
void Lifecycle::Reset() { S() = State{}; }

}  // namespace engine
