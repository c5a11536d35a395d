#pragma once
// Observers told when a component is about to be destroyed, so that services outside the engine
// (the message bus) can drop what they hold for it. The pointer is the most-derived object's address
// (dynamic_cast<const void*>), so callers must key their records the same way.
#include <functional>
#include <string_view>

namespace engine {

using ComponentDestroyHook = std::function<void(const void* mostDerived, std::string_view description)>;
int AddComponentDestroyHook(ComponentDestroyHook hook);
void RemoveComponentDestroyHook(int id);
void RunComponentDestroyHooks(const void* mostDerived, std::string_view description);

}  // namespace engine
