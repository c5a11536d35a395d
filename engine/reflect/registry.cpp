/*
 * Keeps the process-wide tables of registered types and answers look-ups by name, by C++ type and
 * by live object. Declare fills the tables; the base chain is worked out on first use and cached
 * until the next declaration. The by-name functions at the end first find an object's type with
 * TypeOf, then walk that chain from the derived class upward and call the stored function.
 * Look-ups write to the caches even through const methods, and no lock is taken.
 */
#include "engine/reflect/registry.h"

#include <unordered_map>

#include "engine/core/log.h"

namespace engine {
namespace {
struct Tables {
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    std::unordered_map<std::string, TypeInfo*> byName;
    // Dynamic types that are not registered themselves, with the registered type they answer as.
    std::unordered_map<std::type_index, const TypeInfo*> nearestOf;
    std::uint64_t generation = 1;  // counts declarations: cached bases are worked out again
};
// A function-local static is built on first use, so registrations that run as static initialisers
// in other source files can rely on it whatever their order.
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

TypeInfo& Registry::Declare(std::type_index type, const std::string& name) {
    if (auto it = T().byName.find(name); it != T().byName.end() && it->second->type != type)
        Log::Error("Two types are registered under the name '" + name + "'; data will find only the last");
    // A new type may be a nearer base than one already worked out, so both the cached bases and
    // the cached nearest types are dropped.
    ++T().generation;
    T().nearestOf.clear();
    auto& slot = T().byType[type];
    if (!slot) slot = std::make_unique<TypeInfo>();
    slot->name = name;
    slot->type = type;
    T().byName[name] = slot.get();
    return *slot;
}

const TypeInfo* Registry::Find(const std::string& name) {
    auto it = T().byName.find(name);
    return it == T().byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::FindByTypeId(std::type_index type) {
    auto it = T().byType.find(type);
    return it == T().byType.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> Registry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [k, v] : T().byType) out.push_back(v.get());
    return out;
}

// Uses C++ exception matching: this type throws a null pointer to itself, and the other's handler
// catches it if the pointer converts to its own type. That finds public, unambiguous bases without
// any list of them, but each test costs a throw.
bool TypeInfo::DerivesFrom(const TypeInfo& other) const {
    if (&other == this) return true;
    return throwSelf && other.catchesAs && other.catchesAs(throwSelf);
}

namespace {
// The most derived of the candidates: the one that derives from all the others. With two unrelated
// registered bases (multiple inheritance), the declared one, else the one with most bases among
// them, else the first by name.
const TypeInfo* MostDerived(const std::vector<const TypeInfo*>& candidates, std::type_index declared) {
    const TypeInfo* best = nullptr;
    int bestDepth = -1;
    for (const TypeInfo* c : candidates) {
        int depth = 0;
        for (const TypeInfo* other : candidates)
            if (other != c && c->DerivesFrom(*other)) ++depth;
        // With Component, A and B as candidates, where B derives from A and A from Component, B
        // counts 2 = 3 - 1 and is returned.
        if (depth == static_cast<int>(candidates.size()) - 1) return c;
        if (c->type == declared) return c;
        // The name breaks ties because the candidates come from a hash map, whose order must not
        // decide the result.
        if (depth > bestDepth || (depth == bestDepth && best && c->name < best->name)) {
            best = c;
            bestDepth = depth;
        }
    }
    return best;
}
}  // namespace

const TypeInfo* TypeInfo::base() const {
    // Compares generations instead of testing for null, since null is a valid cached answer for a
    // type at the top. The counter starts at 1 and the cache at 0, so the first call computes.
    if (baseCacheGeneration == T().generation) return baseCache;
    std::vector<const TypeInfo*> candidates;
    for (auto& [k, v] : T().byType)
        if (v.get() != this && DerivesFrom(*v)) candidates.push_back(v.get());
    baseCache = MostDerived(candidates, declaredBase);
    baseCacheGeneration = T().generation;
    return baseCache;
}

// The nearest class wins when a name is repeated. The result points into the fields vector, so
// registering another field on that type can invalidate it.
const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}
// Methods are keyed by name and arity, as in "Open/0" and "Open/1". The whole chain is searched
// for the preferred arity first, so a base's "Open/1" beats a derived "Open/0" when an argument is
// given.
const MethodInfo* TypeInfo::FindMethod(const std::string& n, bool withArgument) const {
    const std::string first = n + (withArgument ? "/1" : "/0"), second = n + (withArgument ? "/0" : "/1");
    for (const std::string& key : {first, second})
        for (const TypeInfo* t = this; t; t = t->base())
            if (auto it = t->methods.find(key); it != t->methods.end()) return &it->second;
    return nullptr;
}
const MethodInfo* TypeInfo::FindMethod(const std::string& n) const { return FindMethod(n, false); }
const QueryInfo* TypeInfo::FindQuery(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (auto it = t->queries.find(n); it != t->queries.end()) return &it->second;
    return nullptr;
}
const PropertyInfo* TypeInfo::FindProperty(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (auto it = t->properties.find(n); it != t->properties.end()) return &it->second;
    return nullptr;
}
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (const TypeInfo* b = base()) out = b->AllFields();
    for (auto& f : fields) out.push_back(&f);
    return out;
}
// Follows the single chain of chosen bases, so with two unrelated registered bases the one not
// chosen is missed here, though DerivesFrom reports it.
bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == other) return true;
    return false;
}

const TypeInfo* TypeOf(const Object* o) {
    if (!o) return nullptr;
    std::type_index dynamic = typeid(*o);
    if (const TypeInfo* own = Registry::FindByTypeId(dynamic)) return own;
    auto& nearest = T().nearestOf;
    if (auto it = nearest.find(dynamic); it != nearest.end()) return it->second;
    std::vector<const TypeInfo*> candidates;
    for (auto& [k, v] : T().byType)
        if (v->isInstance && v->isInstance(o)) candidates.push_back(v.get());
    const TypeInfo* found = MostDerived(candidates, typeid(void));
    // Cached per dynamic type, even when nothing was found, so the dynamic_cast tests over all
    // types run once until the next Declare.
    nearest[dynamic] = found;
    return found;
}

bool SetFieldByName(Object* o, const std::string& field, const Arg& value) {
    const TypeInfo* t = TypeOf(o);
    const FieldInfo* f = t ? t->FindField(field) : nullptr;
    if (!f) {
        Log::Error("No field '" + field + "' on " + (o ? TypeNameOf(*o) : std::string("null")));
        return false;
    }
    if (!f->set(o, value)) {
        Log::Error("Field '" + field + "' of " + t->name + " cannot take that value");
        return false;
    }
    return true;
}

// True means the method ran, not that it took the argument: a parameter that refuses the value
// keeps its default. Exceptions from the method reach the caller.
bool CallMethodByName(Object* o, const std::string& method, const Arg& arg) {
    const TypeInfo* t = TypeOf(o);
    const MethodInfo* m = t ? t->FindMethod(method, arg.kind != ArgKind::None) : nullptr;
    if (!m) {
        Log::Error("No method '" + method + "' on " + (o ? TypeNameOf(*o) : std::string("null")));
        return false;
    }
    m->invoke(o, arg);
    return true;
}

bool CallQueryByName(Object* o, const std::string& query, bool* result) { return CallQueryByName(o, query, Arg{}, result); }

// When the query is missing, *result is left untouched. An argument is dropped for a query without
// callWith, and a None argument makes a one-argument query run with its type's default.
bool CallQueryByName(Object* o, const std::string& query, const Arg& arg, bool* result) {
    const TypeInfo* t = TypeOf(o);
    const QueryInfo* q = t ? t->FindQuery(query) : nullptr;
    if (!q) {
        Log::Error("No query '" + query + "' on " + (o ? TypeNameOf(*o) : std::string("null")));
        return false;
    }
    *result = q->callWith && arg.kind != ArgKind::None ? q->callWith(o, arg) : q->call(o);
    return true;
}

// Logs nothing, unlike the functions above, and false covers both a missing property and a refused
// value.
bool SetPropertyByName(Object* o, const std::string& property, const Arg& value) {
    const TypeInfo* t = TypeOf(o);
    const PropertyInfo* p = t ? t->FindProperty(property) : nullptr;
    if (!p) return false;
    return p->set(o, value);
}

}  // namespace engine
