#pragma once
// The order in which the engine calls component hooks.
//
// When an object tree becomes active (scene load, copy of a template, first activation), every
// object of it already exists (a scene file's roots are all created before any of them wakes):
//   1. Awake on every component of the tree that has not woken yet, children before their parent,
//      components of one object in their order (so a root component reads at its Awake what the
//      components below it set up at theirs);
//   2. OnEnable on every enabled component of the tree, in the same order;
//   3. Start is queued: it runs before the component's next Update or FixedUpdate, so code that
//      copied a template can fill the copy in first.
// Deactivation calls OnDisable and ends the routines of the tree's components. Destroy takes the
// object (its tree and their components) out of every look-up at once: components, children,
// child counts, scene searches by name, tag and type; in the same call it runs OnDisable, then
// OnDestroy (for components that woke), then the destroy hooks, so two objects destroyed one after
// the other see each other go in that order. The memory is freed at the end of the frame, so
// pointers held by the running callback stay valid (and Ref<T> reads the target until then).

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback_scope.h"
#include "engine/core/game_object.h"

namespace engine {

class Lifecycle {
public:
    static void Activate(GameObject* changed);
    // Several trees that became active together (the roots of a scene file): Awake on all of them
    // (each tree children first, the trees in order), then OnEnable on all.
    static void Activate(const std::vector<GameObject*>& roots);
    static void Deactivate(GameObject* changed);
    static void EnableComponent(Component* c);
    static void DisableComponent(Component* c);
    static void AwakeAddedComponent(Component* c);

    static void Destroy(Object* target, float delay = 0);
    static void DestroyImmediate(Object* target);
    static void RunPendingStarts();
    // End of frame: timed destroys whose time came, then every queued destruction.
    static void ProcessDestroyQueue();
    static bool HasPendingDestroys();

    // Calls f, catching any failure at this edge and logging it with the component's names.
    template <class F> static void Guard(Component* c, const char* hook, F&& f) {
        CallbackScope scope(c, hook);
        try {
            f();
        } catch (const std::exception& e) {
            ReportFailure(c, hook, e.what());
        } catch (...) {
            ReportFailure(c, hook, "unknown failure");
        }
    }
    static void ReportFailure(const Component* c, std::string_view hook, std::string_view what);

    // Enabled, started components of every loaded scene, in hierarchy order.
    static std::vector<Component*> CollectRunning();
    static void Reset();

private:
    static void MarkDestroying(GameObject* o);
    static void TearDown(GameObject* o);
    static void TearDownComponent(Component* c);
    static void Free(GameObject* o);
    static void FreeComponent(Component* c);
};

// Free functions the game calls.
inline void Destroy(Object* target, float delay = 0) { Lifecycle::Destroy(target, delay); }

}  // namespace engine
