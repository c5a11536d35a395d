#pragma once
// The type registry: per component (or data asset) type, its fields, methods, yes/no queries and
// properties by name. Scene loading, event lists, delayed calls, clip events and game code that
// looks members up by name all go through it. Members registered on a class are found on every
// class derived from it: the base chain is worked out from the C++ classes (the nearest registered
// base first), so a derived registration neither repeats nor names them, and an unregistered
// derived class answers as its nearest registered base. A type declares itself next to its class:
//
//   MIMIC_REGISTER(Door) {
//       type.field("speed", &Door::speed)
//           .method("Open", &Door::Open)
//           .query("IsOpen", &Door::IsOpen);
//   }
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/game_object.h"
#include "engine/reflect/arg.h"
#include "engine/reflect/field_io.h"
#include "engine/reflect/json.h"

namespace engine {

struct FieldInfo {
    std::string name;
    std::function<void(Object*, const Json&, LoadContext&)> read;
    std::function<void(Object* dst, const Object* src, CopyContext&)> copy;
    std::function<bool(Object*, const Arg&)> set;
    std::function<Arg(const Object*)> get;
};

struct MethodInfo {
    std::string name;
    ArgKind param = ArgKind::None;
    std::type_index paramType = typeid(void);  // asset or object type for Object/Asset parameters
    std::function<void(Object*, const Arg&)> invoke;
};

struct QueryInfo {
    std::string name;
    std::function<bool(Object*)> call;  // a query that takes an argument gets its type's default
    ArgKind param = ArgKind::None;
    std::function<bool(Object*, const Arg&)> callWith;
};

struct PropertyInfo {
    std::string name;
    std::function<bool(Object*, const Arg&)> set;
    std::function<Arg(const Object*)> get;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    // The base named by the registration (type.base<B>()), if any; base() never needs it, and a
    // test checks it against the C++ bases.
    std::type_index declaredBase = typeid(void);
    // Throws a null pointer of this type; catchesAs tells whether a thrown pointer converts to a
    // pointer of this type, that is whether the thrower's class derives from this one.
    void (*throwSelf)() = nullptr;
    bool (*catchesAs)(void (*thrower)()) = nullptr;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::shared_ptr<DataAsset>()> createAsset;
    std::vector<FieldInfo> fields;
    std::map<std::string, MethodInfo> methods;
    std::map<std::string, QueryInfo> queries;
    std::map<std::string, PropertyInfo> properties;
    // Tests whether an object is of this type (dynamic_cast).
    std::function<bool(const Object*)> isInstance;

    // The nearest registered class among this type's C++ bases (none at the top). Members
    // registered on it are found on this type without this registration naming it.
    const TypeInfo* base() const;
    // Whether this type's C++ class derives from the other's (or is it).
    bool DerivesFrom(const TypeInfo& other) const;
    // Look-ups walk the base chain.
    const FieldInfo* FindField(const std::string& n) const;
    // Methods may be overloaded on arity (none or one argument); without a preference the
    // argument-less one is found first.
    const MethodInfo* FindMethod(const std::string& n) const;
    const MethodInfo* FindMethod(const std::string& n, bool withArgument) const;
    const QueryInfo* FindQuery(const std::string& n) const;
    const PropertyInfo* FindProperty(const std::string& n) const;
    std::vector<const FieldInfo*> AllFields() const;  // base fields first
    bool IsA(const TypeInfo* other) const;

    mutable const TypeInfo* baseCache = nullptr;
    mutable std::uint64_t baseCacheGeneration = 0;
};

class Registry {
public:
    static TypeInfo& Declare(std::type_index type, const std::string& name);
    static const TypeInfo* Find(const std::string& name);
    static const TypeInfo* FindByTypeId(std::type_index type);
    template <class T> static const TypeInfo* Of() { return FindByTypeId(typeid(T)); }
    static std::vector<const TypeInfo*> All();
};

namespace detail {
template <class P> struct ParamTraits {
    using D = std::remove_cvref_t<P>;
    static constexpr ArgKind kind = std::is_same_v<D, bool>            ? ArgKind::Bool
                                    : std::is_enum_v<D>                ? ArgKind::Int
                                    : std::is_integral_v<D>            ? ArgKind::Int
                                    : std::is_floating_point_v<D>      ? ArgKind::Float
                                    : std::is_same_v<D, std::string>   ? ArgKind::String
                                    : std::is_pointer_v<D>             ? ArgKind::Object
                                                                       : ArgKind::Asset;
    static std::type_index type() {
        if constexpr (std::is_pointer_v<D>)
            return typeid(std::remove_cv_t<std::remove_pointer_t<D>>);
        else if constexpr (IsSharedPtr<D>::value)
            return typeid(typename D::element_type);
        else
            return typeid(void);
    }
};
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Optional: the base is found from the C++ classes; naming it here only documents it.
    template <class B> TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.declaredBase = typeid(B);
        return *this;
    }

    template <class F> TypeBuilder& field(const std::string& name, F T::*member) {
        FieldInfo fi;
        fi.name = name;
        fi.read = [member](Object* o, const Json& j, LoadContext& ctx) {
            FieldIO<F>::Read(dynamic_cast<T*>(o)->*member, j, ctx);
        };
        fi.copy = [member](Object* dst, const Object* src, CopyContext& ctx) {
            FieldIO<F>::Copy(dynamic_cast<T*>(dst)->*member, dynamic_cast<const T*>(src)->*member, ctx);
        };
        fi.set = [member](Object* o, const Arg& a) { return FieldIO<F>::FromArg(dynamic_cast<T*>(o)->*member, a); };
        fi.get = [member](const Object* o) { return FieldIO<F>::ToArg(dynamic_cast<const T*>(o)->*member); };
        info_.fields.push_back(std::move(fi));
        return *this;
    }

    // A field read and written through another type's IO (a value given in data by name, say).
    template <class IO, class F> TypeBuilder& fieldWith(const std::string& name, F T::*member) {
        FieldInfo fi;
        fi.name = name;
        fi.read = [member](Object* o, const Json& j, LoadContext& ctx) { IO::Read(dynamic_cast<T*>(o)->*member, j, ctx); };
        fi.copy = [member](Object* dst, const Object* src, CopyContext& ctx) {
            IO::Copy(dynamic_cast<T*>(dst)->*member, dynamic_cast<const T*>(src)->*member, ctx);
        };
        fi.set = [member](Object* o, const Arg& a) { return IO::FromArg(dynamic_cast<T*>(o)->*member, a); };
        fi.get = [member](const Object* o) { return IO::ToArg(dynamic_cast<const T*>(o)->*member); };
        info_.fields.push_back(std::move(fi));
        return *this;
    }

    template <class R> TypeBuilder& method(const std::string& name, R (T::*fn)()) {
        MethodInfo mi{name, ArgKind::None, typeid(void), [fn](Object* o, const Arg&) { (dynamic_cast<T*>(o)->*fn)(); }};
        info_.methods[name + "/0"] = std::move(mi);
        return *this;
    }
    template <class R, class P> TypeBuilder& method(const std::string& name, R (T::*fn)(P)) {
        using D = std::remove_cvref_t<P>;
        MethodInfo mi;
        mi.name = name;
        mi.param = detail::ParamTraits<P>::kind;
        mi.paramType = detail::ParamTraits<P>::type();
        mi.invoke = [fn](Object* o, const Arg& a) {
            D value{};
            FieldIO<D>::FromArg(value, a);
            (dynamic_cast<T*>(o)->*fn)(value);
        };
        info_.methods[name + "/1"] = std::move(mi);
        return *this;
    }

    TypeBuilder& query(const std::string& name, bool (T::*fn)()) {
        info_.queries[name] = {name, [fn](Object* o) { return (dynamic_cast<T*>(o)->*fn)(); }, ArgKind::None, nullptr};
        return *this;
    }
    TypeBuilder& query(const std::string& name, bool (T::*fn)() const) {
        info_.queries[name] = {name, [fn](Object* o) { return (dynamic_cast<T*>(o)->*fn)(); }, ArgKind::None, nullptr};
        return *this;
    }
    // A query with one argument, e.g. HasItem(name).
    template <class P> TypeBuilder& query(const std::string& name, bool (T::*fn)(P)) {
        return QueryWith<P>(name, [fn](Object* o, const std::remove_cvref_t<P>& v) { return (dynamic_cast<T*>(o)->*fn)(v); });
    }
    template <class P> TypeBuilder& query(const std::string& name, bool (T::*fn)(P) const) {
        return QueryWith<P>(name, [fn](Object* o, const std::remove_cvref_t<P>& v) { return (dynamic_cast<T*>(o)->*fn)(v); });
    }

    template <class V>
    TypeBuilder& property(const std::string& name, V (T::*getter)() const, void (T::*setter)(V)) {
        using D = std::remove_cvref_t<V>;
        PropertyInfo pi;
        pi.name = name;
        pi.set = [setter](Object* o, const Arg& a) {
            D value{};
            if (!FieldIO<D>::FromArg(value, a)) return false;
            (dynamic_cast<T*>(o)->*setter)(value);
            return true;
        };
        pi.get = [getter](const Object* o) { return FieldIO<D>::ToArg((dynamic_cast<const T*>(o)->*getter)()); };
        info_.properties[name] = std::move(pi);
        return *this;
    }

private:
    template <class P, class F> TypeBuilder& QueryWith(const std::string& name, F f) {
        using D = std::remove_cvref_t<P>;
        QueryInfo qi;
        qi.name = name;
        qi.param = detail::ParamTraits<P>::kind;
        qi.callWith = [f](Object* o, const Arg& a) {
            D value{};
            FieldIO<D>::FromArg(value, a);
            return f(o, value);
        };
        qi.call = [f](Object* o) { return f(o, D{}); };
        info_.queries[name] = std::move(qi);
        return *this;
    }
    TypeInfo& info_;
};

template <class T> TypeBuilder<T> DeclareType(const std::string& name) {
    TypeInfo& info = Registry::Declare(typeid(T), name);
    info.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    info.throwSelf = [] { throw static_cast<T*>(nullptr); };
    info.catchesAs = [](void (*thrower)()) {
        try {
            thrower();
        } catch (T*) {
            return true;
        } catch (...) {
        }
        return false;
    };
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.createComponent = [] { return std::make_unique<T>(); };
    if constexpr (std::is_base_of_v<DataAsset, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.createAsset = [] { return std::make_shared<T>(); };
    if constexpr (std::is_base_of_v<DataAsset, T>)
        AssetStore::RegisterLoader<T>([](const std::string& path) {
            return std::dynamic_pointer_cast<T>(LoadDataAssetFile(path, typeid(T)));
        });
    return TypeBuilder<T>(info);
}

// Sets a field, calls a method or a query, or sets a property by name on any registered object.
bool SetFieldByName(Object* o, const std::string& field, const Arg& value);
bool CallMethodByName(Object* o, const std::string& method, const Arg& arg = {});
// False when the query is missing (with an error line).
bool CallQueryByName(Object* o, const std::string& query, bool* result);
// With an argument for a query that takes one (ignored by one that takes none).
bool CallQueryByName(Object* o, const std::string& query, const Arg& arg, bool* result);
bool SetPropertyByName(Object* o, const std::string& property, const Arg& value);
// The registered type of an object: its own class's, or the nearest registered class it derives
// from when its own class is not registered.
const TypeInfo* TypeOf(const Object* o);

}  // namespace engine

#define MIMIC_REGISTER_CAT2(a, b) a##b
#define MIMIC_REGISTER_CAT(a, b) MIMIC_REGISTER_CAT2(a, b)
#define MIMIC_REGISTER_NAMED(Type, Name)                                                              \
    static void MIMIC_REGISTER_CAT(mimicRegister_, __LINE__)(::engine::TypeBuilder<Type> & type);       \
    [[maybe_unused]] static const bool MIMIC_REGISTER_CAT(mimicRegistered_, __LINE__) = [] {           \
        auto builder = ::engine::DeclareType<Type>(Name);                                              \
        MIMIC_REGISTER_CAT(mimicRegister_, __LINE__)(builder);                                         \
        return true;                                                                                   \
    }();                                                                                               \
    static void MIMIC_REGISTER_CAT(mimicRegister_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Type> & type)
#define MIMIC_REGISTER(Type) MIMIC_REGISTER_NAMED(Type, #Type)
