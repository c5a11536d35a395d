// The engine's own members that data reaches by name: an object's SetActive(bool) and any
// component's enabled switch (event lists, delayed calls, SetFieldByName and the like).
#include "engine/reflect/registry.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = [] {
    DeclareType<GameObject>("GameObject").method("SetActive", &GameObject::SetActive);
    DeclareType<Component>("Component")
        .method("enabled", &Component::setEnabled)
        .property("enabled", &Component::enabled, &Component::setEnabled);
    // A bare component is no part of any design: data cannot create one.
    Registry::Declare(typeid(Component), "Component").createComponent = nullptr;
    return true;
}();
}  // namespace
}  // namespace engine
