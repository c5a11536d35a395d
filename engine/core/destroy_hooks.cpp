/*
 * Keeps the observers in a map under rising ids, so they run in the order they were added and a
 * removed id is not handed out again. The list is created on first use.
 */
#include "engine/core/destroy_hooks.h"

#include <map>

namespace engine {
namespace {
struct Hooks {
    std::map<int, ComponentDestroyHook> hooks;
    int next = 1;
};
Hooks& All() {
    static Hooks h;
    return h;
}
}  // namespace

int AddComponentDestroyHook(ComponentDestroyHook hook) {
    int id = All().next++;
    All().hooks.emplace(id, std::move(hook));
    return id;
}
void RemoveComponentDestroyHook(int id) { All().hooks.erase(id); }
void RunComponentDestroyHooks(const void* mostDerived, std::string_view description) {
    for (auto& [id, hook] : All().hooks) hook(mostDerived, description);
}

}  // namespace engine
