/*
 * Moves one field between JSON data, a live value, a copied object and an Arg. The primary FieldIO
 * handles plain values; the specialisations cover references, raw pointers, shared assets and
 * lists, and a list hands each element to that element's own FieldIO. Read reports a bad reference
 * or asset through the LoadContext and goes on, while a number that does not fit throws. FromArg
 * returns false and leaves the field alone when it refuses the value's kind.
 */
#pragma once
// How one field type is read from designers' data, copied between live objects, and set or read
// by name. Specialise FieldIO for types that need more than plain JSON conversion.
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/reflect/arg.h"
#include "engine/reflect/json.h"

namespace engine {

// What a data file's reader knows while it sets fields: the file, where in it, its local ids.
struct LoadContext {
    std::string file;
    std::string path;
    // An object must be entered here before a reference to it is read: the lookup is immediate and
    // an unknown id is an error.
    std::unordered_map<long long, Object*> ids;
    int errors = 0;
    void Error(const std::string& message) {
        ++errors;
        Log::Error(file + ": " + (path.empty() ? "/" : path) + ": " + message);
    }
};

// Maps objects of a copied tree to their copies, so internal references point into the copy.
struct CopyContext {
    std::unordered_map<const Object*, Object*> remap;
    // An object without an entry maps to itself, so a reference that leaves the copied tree keeps
    // its original target.
    Object* Map(Object* o) const {
        auto it = remap.find(o);
        return it == remap.end() ? o : it->second;
    }
};

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Casts an object reference to T: a component type taken from an object means its component.
template <class T> T* ResolveObjectAs(Object* o) {
    if (!o) return nullptr;
    // Tried first so that a reference which already is a T keeps that exact component, not
    // whichever one GetComponent returns.
    if (auto* t = dynamic_cast<T*>(o)) return t;
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    } else {
        if (auto* g = dynamic_cast<GameObject*>(o)) return g->GetComponent<T>();
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject()->GetComponent<T>();
    }
    return nullptr;
}

template <class F, class = void> struct FieldIO {
    static void Read(F& f, const Json& j, LoadContext&) {
        // Numbers are checked against the field's type: a value that does not fit is refused.
        if constexpr (std::is_same_v<F, int>)
            f = JsonToInt(j);
        else if constexpr (std::is_same_v<F, float>)
            f = JsonToFloat(j);
        else if constexpr (std::is_integral_v<F> && !std::is_same_v<F, bool>)
            f = CheckedInteger(j);
        else
            j.get_to(f);
    }
    // Plain assignment: a type that holds references inside needs its own specialisation, or they
    // keep pointing into the source tree.
    static void Copy(F& dst, const F& src, CopyContext&) { dst = src; }
    // None is refused in each branch, so a missing argument does not overwrite a value. A Float
    // given to an integer field is cut toward zero: 2.7 sets 2.
    static bool FromArg(F& f, const Arg& a) {
        if constexpr (std::is_same_v<F, bool>) {
            if (a.kind == ArgKind::None) return false;
            f = a.b;
            return true;
        } else if constexpr (std::is_enum_v<F>) {
            if (a.kind != ArgKind::Int && a.kind != ArgKind::Float) return false;
            f = static_cast<F>(a.i);
            return true;
        } else if constexpr (std::is_arithmetic_v<F>) {
            if (a.kind == ArgKind::None || a.kind == ArgKind::String) return false;
            if constexpr (std::is_floating_point_v<F>)
                f = static_cast<F>(a.kind == ArgKind::Float ? a.f : static_cast<float>(a.i));
            else
                f = static_cast<F>(a.kind == ArgKind::Float ? static_cast<int>(a.f) : a.i);
            return true;
        } else if constexpr (std::is_same_v<F, std::string>) {
            if (a.kind != ArgKind::String) return false;
            f = a.s;
            return true;
        } else {
            return false;
        }
    }
    // Reads as long long, then narrows: for std::uint8_t, 255 passes while 256 and -1 throw.
    static F CheckedInteger(const Json& j) {
        long long v = JsonToInt64(j);
        if (!std::in_range<F>(v)) throw Json::out_of_range::create(406, "the number " + j.dump() + " is out of range", &j);
        return static_cast<F>(v);
    }
    static Arg ToArg(const F& f) {
        if constexpr (std::is_same_v<F, bool>) return Arg::Bool(f);
        else if constexpr (std::is_enum_v<F>) return Arg::Int(static_cast<int>(f));
        else if constexpr (std::is_integral_v<F>) return Arg::Int(static_cast<int>(f));
        else if constexpr (std::is_floating_point_v<F>) return Arg::Float(static_cast<float>(f));
        else if constexpr (std::is_same_v<F, std::string>) return Arg::String(f);
        else return Arg{};
    }
};

template <class T> struct FieldIO<Ref<T>> {
    // A bare 7 and {"ref": 7} mean the same. An unknown id leaves the field as it was, whereas an
    // object that has no T is reported and clears the field.
    static void Read(Ref<T>& f, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            f.reset();
            return;
        }
        long long id = JsonToInt64(j.is_object() ? j.at("ref") : j);
        auto it = ctx.ids.find(id);
        if (it == ctx.ids.end()) {
            ctx.Error("no object with local id " + std::to_string(id));
            return;
        }
        T* target = ResolveObjectAs<T>(it->second);
        if (!target) ctx.Error("object " + std::to_string(id) + " has no " + Demangle(typeid(T).name()));
        f.reset(target);
    }
    // The remap table is searched by exact pointer, so a reference to a component is redirected
    // only if that component has its own entry, not merely its object.
    static void Copy(Ref<T>& dst, const Ref<T>& src, CopyContext& ctx) {
        T* s = src.get();
        dst.reset(s ? ResolveObjectAs<T>(ctx.Map(const_cast<Object*>(dynamic_cast<const Object*>(s)))) : nullptr);
    }
    // True means the kind was acceptable, not that something was found: an object without a T sets
    // the reference to null.
    static bool FromArg(Ref<T>& f, const Arg& a) {
        if (a.kind != ArgKind::Object && a.kind != ArgKind::None) return false;
        f.reset(ResolveObjectAs<T>(a.object.get()));
        return true;
    }
    static Arg ToArg(const Ref<T>& f) { return Arg::ObjectRef(dynamic_cast<Object*>(f.get())); }
};

// Method parameters that take an object.
template <class T> struct FieldIO<T*> {
    // With no Read or Copy here, a raw pointer works as a parameter but does not compile as a
    // registered field. The kind is not checked; without a matching object the parameter becomes
    // null.
    static bool FromArg(T*& f, const Arg& a) {
        f = ResolveObjectAs<std::remove_cv_t<T>>(a.object.get());
        return true;
    }
    static Arg ToArg(T* f) { return Arg::ObjectRef(dynamic_cast<Object*>(f)); }
};

template <class T> struct FieldIO<std::shared_ptr<T>> {
    static void Read(std::shared_ptr<T>& f, const Json& j, LoadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            f.reset();
            return;
        }
        std::string path = j.get<std::string>();
        // If the loader throws, the assignment never happens and the old asset stays; if it
        // returns null, the field is already null when the error is recorded.
        try {
            f = AssetStore::Load<T>(path);
        } catch (const std::exception& e) {
            ctx.Error("asset " + path + ": " + e.what());
            return;
        }
        if (!f) ctx.Error("asset " + path + " could not be loaded");
    }
    static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, CopyContext&) { dst = src; }
    static bool FromArg(std::shared_ptr<T>& f, const Arg& a) {
        if (a.kind == ArgKind::None) {
            f.reset();
            return true;
        }
        // The type must match exactly, so even a derived asset type is refused:
        // static_pointer_cast does no check of its own.
        if (a.kind != ArgKind::Asset || a.assetType != std::type_index(typeid(T))) return false;
        f = std::static_pointer_cast<T>(a.asset);
        return true;
    }
    static Arg ToArg(const std::shared_ptr<T>& f) { return Arg::Asset(f); }
};

template <class E> struct FieldIO<std::vector<E>> {
    // Clearing before resizing starts each element from its default, so nothing of the old list
    // survives in an element that fails to read.
    static void Read(std::vector<E>& f, const Json& j, LoadContext& ctx) {
        f.clear();
        if (j.is_null()) return;
        if (!j.is_array()) {
            ctx.Error("expected a list");
            return;
        }
        std::string at = ctx.path;
        f.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.path = at + "/" + std::to_string(i);
            FieldIO<E>::Read(f[i], j[i], ctx);
        }
        ctx.path = at;
    }
    // Copies element by element so that references inside the list pass through ctx.Map; assigning
    // the whole vector would leave them on the source's objects.
    static void Copy(std::vector<E>& dst, const std::vector<E>& src, CopyContext& ctx) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) FieldIO<E>::Copy(dst[i], src[i], ctx);
    }
    static bool FromArg(std::vector<E>&, const Arg&) { return false; }
    static Arg ToArg(const std::vector<E>&) { return Arg{}; }
};

}  // namespace engine
