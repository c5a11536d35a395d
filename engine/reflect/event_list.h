#pragma once
// An event list: persistent entries from designers' data (target, component type, method, at most
// one constant) and listeners added and removed by code. An entry marked dynamic passes the
// event's own argument instead of its constant. Besides registered methods, an entry can call
// "SetActive" (true/false) on an object and set "enabled" on any component. Each entry and each
// listener runs inside its own guard: a failing one is logged, and the rest of the list runs.
//   {"target": 4, "method": "SetActive", "arg": false}
//   {"target": 4, "type": "Image", "method": "enabled", "arg": true}
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/registry.h"

namespace engine {

struct PersistentCall {
    Ref<Object> target;     // an object (its component of `typeName` is called) or a component
    std::string typeName;   // empty: the target itself
    std::string method;
    Arg constant;
    bool dynamic = false;
};

namespace detail {
// Finds the object a persistent entry calls: the component of the type on the target object.
Object* ResolveCallTarget(const PersistentCall& call);
// Runs the entry inside a guard; a failure is logged with the entry and its target.
void InvokePersistent(const PersistentCall& call, const Arg& dynamicArg);
// Runs a code listener inside a guard.
void GuardListener(const std::function<void()>& call);
void ReadPersistentCalls(std::vector<PersistentCall>& calls, const Json& j, LoadContext& ctx);
template <class A> Arg ToDynamicArg(const A& a) { return FieldIO<std::remove_cvref_t<A>>::ToArg(a); }
}  // namespace detail

template <class... A>
class Event {
public:
    using Listener = std::function<void(A...)>;
    std::vector<PersistentCall> persistent;

    int AddListener(Listener l) {
        listeners_.emplace_back(nextId_, std::move(l));
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    int persistentCount() const { return static_cast<int>(persistent.size()); }

    void Invoke(A... args) {
        Arg dyn;
        if constexpr (sizeof...(A) == 1) dyn = detail::ToDynamicArg(args...);
        auto calls = persistent;
        for (auto& call : calls) detail::InvokePersistent(call, dyn);
        auto ls = listeners_;
        // Not a structured binding: clang 14 (the fuzz preset's compiler) cannot capture one.
        for (auto& entry : ls) detail::GuardListener([&] { entry.second(args...); });
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

using EventList = Event<>;

template <class... A> struct FieldIO<Event<A...>> {
    static void Read(Event<A...>& f, const Json& j, LoadContext& ctx) { detail::ReadPersistentCalls(f.persistent, j, ctx); }
    static void Copy(Event<A...>& dst, const Event<A...>& src, CopyContext& ctx) {
        dst.persistent = src.persistent;
        for (auto& call : dst.persistent) call.target.reset(ctx.Map(call.target.get()));
    }
    static bool FromArg(Event<A...>&, const Arg&) { return false; }
    static Arg ToArg(const Event<A...>&) { return Arg{}; }
};

}  // namespace engine
