/*
 * Loads event-list entries from JSON and later calls the methods they name. Loading resolves
 * target ids and checks each type and method, keeping only the entries that pass. Invoking looks
 * up the target and method again, because the target may have gone or its components may have
 * changed since. Failures inside a called method or a code listener are caught and reported here
 * rather than passed on to whoever raised the event.
 */
#include "engine/reflect/event_list.h"

#include "engine/core/callback_scope.h"
#include "engine/core/lifecycle.h"

namespace engine::detail {

// Finds the object to call, starting from the stored target and the optional type name. Without a
// type name the target itself is used. Otherwise the order is: the target if it has that type,
// then its game object if that has it, then the first matching component on the same object that
// is not being destroyed. Null means there is nothing to call, which includes an unregistered type
// name.
Object* ResolveCallTarget(const PersistentCall& call) {
    Object* target = call.target.get();
    if (!target || call.typeName.empty()) return target;
    const TypeInfo* type = Registry::Find(call.typeName);
    if (!type) return nullptr;
    if (type->isInstance(target)) return target;
    // Lets an entry that points at a component name the game object's type and so reach the object
    // that owns it.
    if (auto* c = dynamic_cast<Component*>(target); c && type->isInstance(c->gameObject())) return c->gameObject();
    GameObject* owner = dynamic_cast<GameObject*>(target);
    if (!owner)
        if (auto* c = dynamic_cast<Component*>(target)) {
            if (type->isInstance(c)) return c;
            owner = c->gameObject();
        }
    if (!owner) return type->isInstance(target) ? target : nullptr;
    for (auto& c : owner->components())
        if (type->isInstance(c.get()) && !c->isDestroying()) return c.get();
    return nullptr;
}

namespace {
// Describes a target for the log by its object path and type, such as "Menu/Button [Image]".
std::string Where(Object* target) {
    if (auto* g = dynamic_cast<GameObject*>(target)) return g->path() + " [GameObject]";
    if (auto* c = dynamic_cast<Component*>(target))
        return (c->gameObject() ? c->gameObject()->path() : std::string("(detached)")) + " [" + TypeNameOf(*c) + "]";
    return TypeNameOf(*target);
}
// With a component the failure goes through Lifecycle, so it is tied to that component; without
// one it can only be logged.
void ReportListenerFailure(const Component* during, const std::string& what) {
    if (during)
        Lifecycle::ReportFailure(during, "an event listener", what);
    else
        Log::Error("Failure in an event listener: " + what);
}
}  // namespace

void InvokePersistent(const PersistentCall& call, const Arg& dynamicArg) {
    Object* target = ResolveCallTarget(call);
    if (!target) return;  // target destroyed or missing: the entry is skipped
    const TypeInfo* type = TypeOf(target);
    // The lookup uses the resolved target's own type, not the entry's type name. The second
    // argument tells it whether a value is on offer, from the event or from the entry.
    const MethodInfo* m = type ? type->FindMethod(call.method, call.dynamic || call.constant.kind != ArgKind::None) : nullptr;
    if (!m) {
        Log::Error("Event entry calls unknown method '" + call.method + "' on " + TypeNameOf(*target));
        return;
    }
    // Opened before the try block, so it still covers the handlers below. The component is null
    // when the target is a game object.
    CallbackScope scope(dynamic_cast<Component*>(target), "an event entry");
    try {
        m->invoke(target, call.dynamic ? dynamicArg : call.constant);
    } catch (const std::exception& e) {
        Log::Error("Failure in event entry " + call.method + " of " + Where(target) + ": " + e.what());
    } catch (...) {
        Log::Error("Failure in event entry " + call.method + " of " + Where(target) + ": unknown failure");
    }
}

void GuardListener(const std::function<void()>& call) {
    // Copied before the new scope opens, so a failing listener is charged to the component whose
    // callback was already running.
    const RunningCallback outer = CurrentCallback();
    CallbackScope scope(outer.component, "an event listener");
    try {
        call();
    } catch (const std::exception& e) {
        ReportListenerFailure(outer.component, e.what());
    } catch (...) {
        ReportListenerFailure(outer.component, "unknown failure");
    }
}

namespace {
// The method's parameter kind decides how the JSON is read, not the JSON's own type. For a Bool
// parameter both true and the number 2 give true, and for a Float parameter the number 2 becomes
// 2.0. A null, or a method without a parameter, gives an empty argument.
Arg ReadConstant(const Json& j, const MethodInfo& m, LoadContext& ctx) {
    if (j.is_null()) return {};
    switch (m.param) {
        case ArgKind::None: return {};
        case ArgKind::Bool: return Arg::Bool(j.is_boolean() ? j.get<bool>() : JsonToInt(j) != 0);
        case ArgKind::Int: return Arg::Int(JsonToInt(j));
        case ArgKind::Float: return Arg::Float(JsonToFloat(j));
        case ArgKind::String: return Arg::String(j.get<std::string>());
        case ArgKind::Object: {
            // An object may be written as a bare id or as {"ref": id}.
            long long id = JsonToInt64(j.is_object() ? j.at("ref") : j);
            auto it = ctx.ids.find(id);
            if (it == ctx.ids.end()) {
                ctx.Error("no object with local id " + std::to_string(id));
                return {};
            }
            return Arg::ObjectRef(it->second);
        }
        case ArgKind::Asset: {
            std::string path = j.get<std::string>();
            // Built by hand because the asset type is known only at run time, from the method's
            // parameter. A failed load is reported but still returns an Asset argument, with a
            // null pointer.
            Arg a;
            a.kind = ArgKind::Asset;
            a.assetType = m.paramType;
            a.asset = AssetStore::LoadUntyped(m.paramType, path);
            if (!a.asset) ctx.Error("asset " + path + " could not be loaded");
            return a;
        }
    }
    return {};
}
}  // namespace

// Replaces the whole list. A faulty entry is reported and skipped while the others load, so the
// result can be shorter than the JSON array and its indices may differ.
void ReadPersistentCalls(std::vector<PersistentCall>& calls, const Json& j, LoadContext& ctx) {
    calls.clear();
    if (j.is_null()) return;
    if (!j.is_array()) {
        ctx.Error("an event list must be a list of entries");
        return;
    }
    std::string at = ctx.path;
    for (std::size_t i = 0; i < j.size(); ++i) {
        // The entry's index joins the path, so an error in the third entry is reported under "/2".
        ctx.path = at + "/" + std::to_string(i);
        const Json& e = j[i];
        PersistentCall call;
        long long id = Int64Or(e, "target", 0);
        auto it = ctx.ids.find(id);
        if (it == ctx.ids.end()) {
            ctx.Error("event entry target " + std::to_string(id) + " is not in this file");
            continue;
        }
        call.target.reset(it->second);
        call.typeName = e.value("type", std::string());
        call.method = e.value("method", std::string());
        call.dynamic = e.value("dynamic", false);
        const TypeInfo* type = nullptr;
        // When a type is named, the method is checked against that type. Whether the target really
        // has such a component is settled only when the call is made.
        if (!call.typeName.empty()) {
            type = Registry::Find(call.typeName);
            if (!type) {
                ctx.Error("unknown type '" + call.typeName + "'");
                continue;
            }
        } else {
            type = TypeOf(it->second);
        }
        // A present "arg" or a dynamic entry asks for a method that takes a value, much like the
        // lookup made at call time.
        const MethodInfo* m = type ? type->FindMethod(call.method, e.contains("arg") || call.dynamic) : nullptr;
        if (!m) {
            ctx.Error("unknown method '" + call.method + "' of " + (type ? type->name : std::string("object")));
            continue;
        }
        try {
            if (e.contains("arg")) call.constant = ReadConstant(e["arg"], *m, ctx);
        } catch (const Json::exception& ex) {
            ctx.Error(std::string("bad argument: ") + ex.what());
            continue;
        }
        calls.push_back(std::move(call));
    }
    ctx.path = at;
}

}  // namespace engine::detail
