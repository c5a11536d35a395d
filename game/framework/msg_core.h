#pragma once
// The message bus for one payload type T: handlers registered under a key run at once, in the
// order they were added, when the key is invoked. Nothing is queued; a key nobody hears is ignored.
//
// A handler is an owner object and a member method (equal when both are the same), or a callable
// with an owner token and an id (equal when both are the same). Each key's list is shared
// copy-on-write, so a dispatch walks the list as it stood when Invoke began while handlers add
// and remove others: one added during a dispatch is first called by the next Invoke, and one
// taken out during a dispatch (by Remove, or because its component was destroyed, which drops
// its handlers through the engine's destroy hook) is not called by it any more.
#include <any>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/destroy_hooks.h"
#include "engine/core/log.h"
#include "game/framework/msg_key.h"
#include "game/framework/single_ton.h"

namespace MsgFramework {

// A member method of O that can take the payload T.
template <class O, class M, class T>
concept MsgMethodOf = std::is_member_function_pointer_v<M> && std::invocable<M, O*, const T&>;

template <class T>
class MsgCore : public Basic::SingleTon<MsgCore<T>> {
    friend class Basic::SingleTon<MsgCore<T>>;

public:
    using Callback = std::function<void(const T&)>;

    // Owner and member method, e.g. MsgCore<float>::Listen(key, this, &SkillButton::OnCoolTime).
    template <class O, class M>
        requires MsgMethodOf<O, M, T>
    static void Listen(const MsgKey& key, O* owner, M method) {
        Add(key, MakeMethodHandler(owner, method));
    }
    template <class O, class M>
        requires MsgMethodOf<O, M, T>
    static void Listen(MsgTopic topic, MsgEvent event, O* owner, M method) {
        Listen(MsgKey::Build(topic, event), owner, method);
    }
    template <class O, class M>
        requires MsgMethodOf<O, M, T>
    static void Remove(const MsgKey& key, O* owner, M method) {
        Take(key, *MakeMethodHandler(owner, method));
    }
    template <class O, class M>
        requires MsgMethodOf<O, M, T>
    static void Remove(MsgTopic topic, MsgEvent event, O* owner, M method) {
        Remove(MsgKey::Build(topic, event), owner, method);
    }

    // A callable (a lambda) under an owner token; the id tells one owner's callables apart.
    // Pass the component itself as the owner so that its destruction drops the callable.
    template <class O>
    static void Listen(const MsgKey& key, O* owner, int id, Callback callback) {
        Add(key, MakeCallableHandler(owner, id, std::move(callback)));
    }
    template <class O>
    static void Listen(MsgTopic topic, MsgEvent event, O* owner, int id, Callback callback) {
        Listen(MsgKey::Build(topic, event), owner, id, std::move(callback));
    }
    template <class O>
    static void Remove(const MsgKey& key, O* owner, int id) {
        Take(key, *MakeCallableHandler(owner, id, nullptr));
    }
    template <class O>
    static void Remove(MsgTopic topic, MsgEvent event, O* owner, int id) {
        Remove(MsgKey::Build(topic, event), owner, id);
    }

    static void Invoke(MsgTopic topic, MsgEvent event, const T& payload) {
        Invoke(MsgKey::Build(topic, event), payload);
    }
    // A failing handler ends the dispatch and the failure reaches the caller.
    static void Invoke(const MsgKey& key, const T& payload) {
        auto& handlers = Self()._msgHandlers;
        auto it = handlers.find(key);
        if (it == handlers.end()) return;
        if (it->second->empty()) {
            handlers.erase(it);
            return;
        }
        std::shared_ptr<const HandlerList> list = it->second;
        for (const auto& handler : *list)
            if (!handler->dropped) handler->call(payload);
    }

    static bool HasKey(const MsgKey& key) { return Self()._msgHandlers.contains(key); }
    static std::size_t HandlerCount(const MsgKey& key) {
        auto it = Self()._msgHandlers.find(key);
        return it == Self()._msgHandlers.end() ? 0 : it->second->size();
    }
    // Tests start from an empty table; the game never clears the bus.
    static void ClearForTests() { Self()._msgHandlers.clear(); }

private:
    // Identity of the method half of a handler: a member pointer or a callable id, compared by type.
    struct MethodIdentity {
        std::any value;
        bool (*same)(const std::any&, const std::any&) = nullptr;
        bool operator==(const MethodIdentity& other) const {
            return value.type() == other.value.type() && same(value, other.value);
        }
        template <class V>
        static MethodIdentity Of(V v) {
            return {std::any(v), [](const std::any& a, const std::any& b) {
                        return *std::any_cast<V>(&a) == *std::any_cast<V>(&b);
                    }};
        }
    };
    struct CallableId {
        int id;
        bool operator==(const CallableId&) const = default;
    };
    struct Handler {
        const void* owner;  // the owner's most-derived address, as the destroy hook reports it
        MethodIdentity method;
        Callback call;
        bool dropped = false;
        bool operator==(const Handler& other) const { return owner == other.owner && method == other.method; }
    };
    using HandlerList = std::vector<std::shared_ptr<Handler>>;

    MsgCore() {
        engine::AddComponentDestroyHook(
            [this](const void* mostDerived, std::string_view description) { DropOwner(mostDerived, description); });
    }

    static MsgCore& Self() { return MsgCore::Instance(); }

    template <class O>
    static const void* OwnerAddress(O* owner) {
        if constexpr (std::is_polymorphic_v<O>)
            return owner ? dynamic_cast<const void*>(owner) : nullptr;
        else
            return static_cast<const void*>(owner);
    }

    template <class O, class M>
    static std::shared_ptr<Handler> MakeMethodHandler(O* owner, M method) {
        if (!owner) throw std::invalid_argument("bus handler without an object");
        return std::make_shared<Handler>(Handler{OwnerAddress(owner), MethodIdentity::Of(method),
                                                 [owner, method](const T& payload) { std::invoke(method, owner, payload); }});
    }
    template <class O>
    static std::shared_ptr<Handler> MakeCallableHandler(O* owner, int id, Callback callback) {
        return std::make_shared<Handler>(
            Handler{OwnerAddress(owner), MethodIdentity::Of(CallableId{id}), std::move(callback)});
    }

    static void Add(const MsgKey& key, std::shared_ptr<Handler> handler) {
        MsgCore& self = Self();
        std::lock_guard lock(self._lock);
        auto it = self._msgHandlers.find(key);
        if (it == self._msgHandlers.end()) {
            self._msgHandlers.emplace(key, std::make_shared<const HandlerList>(HandlerList{std::move(handler)}));
            return;
        }
        for (const auto& existing : *it->second)
            if (*existing == *handler) return;
        auto next = std::make_shared<HandlerList>(*it->second);
        next->push_back(std::move(handler));
        it->second = std::move(next);
    }

    static void Take(const MsgKey& key, const Handler& handler) {
        auto& handlers = Self()._msgHandlers;
        auto it = handlers.find(key);
        if (it == handlers.end()) return;
        const HandlerList& list = *it->second;
        for (std::size_t i = list.size(); i-- > 0;) {
            if (!(*list[i] == handler)) continue;
            list[i]->dropped = true;  // a dispatch under way skips it from now on
            if (list.size() == 1) {
                handlers.erase(it);
                return;
            }
            auto next = std::make_shared<HandlerList>(list);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            it->second = std::move(next);
            return;
        }
    }

    void DropOwner(const void* mostDerived, std::string_view description) {
        if (!mostDerived) return;
        for (auto it = _msgHandlers.begin(); it != _msgHandlers.end();) {
            const HandlerList& list = *it->second;
            HandlerList kept;
            for (const auto& handler : list) {
                if (handler->owner != mostDerived) {
                    kept.push_back(handler);
                    continue;
                }
                handler->dropped = true;
                engine::Log::Warning("Removed the bus handler of " + std::string(description) + " under " +
                                     it->first.ToString() + ": it was destroyed while still listening");
            }
            if (kept.size() == list.size()) {
                ++it;
            } else if (kept.empty()) {
                it = _msgHandlers.erase(it);
            } else {
                it->second = std::make_shared<const HandlerList>(std::move(kept));
                ++it;
            }
        }
    }

    std::unordered_map<MsgKey, std::shared_ptr<const HandlerList>> _msgHandlers;
    std::mutex _lock;
};

}  // namespace MsgFramework
