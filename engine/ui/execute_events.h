#pragma once
// Sending interface events: to every enabled component of an object that implements the handler
// interface, or to the first object at or above a start object that has such a component.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/ui/event_handlers.h"

namespace engine::ui::ExecuteEvents {

template <class H> std::vector<H*> HandlersOn(GameObject* o) {
    std::vector<H*> out;
    if (!o || o->isDestroying() || !o->activeInHierarchy()) return out;
    for (auto& c : o->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled() && !c->isDestroying()) out.push_back(h);
    return out;
}

template <class H> bool CanHandle(GameObject* o) { return !HandlersOn<H>(o).empty(); }

// Each handler call is guarded: a failing handler is logged and the others still run.
template <class H, class F> bool Execute(GameObject* o, F&& call) {
    auto handlers = HandlersOn<H>(o);
    for (H* h : handlers) {
        auto* c = dynamic_cast<Component*>(h);
        Lifecycle::Guard(c, "interface event", [&] { call(*h); });
    }
    return !handlers.empty();
}

template <class H> GameObject* GetEventHandler(GameObject* o) {
    for (; o; o = o->parent())
        if (CanHandle<H>(o)) return o;
    return nullptr;
}

template <class H, class F> GameObject* ExecuteHierarchy(GameObject* o, F&& call) {
    GameObject* target = GetEventHandler<H>(o);
    if (target) Execute<H>(target, call);
    return target;
}

}  // namespace engine::ui::ExecuteEvents
