#include "engine/core/object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine/reflect/registry.h"

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};
struct Table {
    std::vector<Slot> slots{1};  // index 0 is never used: id 0 means none
    // The free ids as a min-heap: a new object takes the lowest one, so the ids of what a world
    // makes keep one order whatever the process made and freed before (contacts, for one, are
    // reported in the order of their colliders' ids).
    std::vector<std::uint32_t> free;
};
// Never destroyed: objects held by other statics (cached data assets, say) may die in the static
// destructors at exit, and each takes its slot back from here as it goes.
Table& Objects() {
    static Table* t = new Table;
    return *t;
}
}  // namespace

Object::Object() {
    Table& t = Objects();
    if (!t.free.empty()) {
        std::pop_heap(t.free.begin(), t.free.end(), std::greater<>{});
        id_ = t.free.back();
        t.free.pop_back();
    } else {
        id_ = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[id_];
    s.object = this;
    generation_ = ++s.generation;
}

Object::~Object() {
    Table& t = Objects();
    t.slots[id_].object = nullptr;
    t.free.push_back(id_);
    std::push_heap(t.free.begin(), t.free.end(), std::greater<>{});
}

Object* Object::Find(std::uint32_t id, std::uint32_t generation) {
    Table& t = Objects();
    if (id == 0 || id >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id];
    return s.generation == generation ? s.object : nullptr;
}

std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

void ThrowDeadReference(const std::type_info& target) {
    const TypeInfo* info = Registry::FindByTypeId(target);
    throw DeadReference("call through an empty or destroyed reference to " +
                        (info ? info->name : Demangle(target.name())));
}

std::string TypeNameOf(const Object& o) {
    if (const TypeInfo* info = Registry::FindByTypeId(typeid(o))) return info->name;
    return Demangle(typeid(o).name());
}

}  // namespace engine
