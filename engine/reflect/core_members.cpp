// Members of the core objects that designers' event lists (and other calls by name) may reach:
// an entry without a component type whose target is an object calls the object itself, e.g.
// {"target": 12, "method": "SetActive", "arg": true}; any component's switch is "enabled", e.g.
// {"target": 14, "type": "Image", "method": "enabled", "arg": false}.
#include "engine/reflect/registry.h"

namespace engine {

MIMIC_REGISTER(GameObject) { type.method("SetActive", &GameObject::SetActive); }

namespace {
[[maybe_unused]] const bool componentRegistered = [] {
    DeclareType<Component>("Component")
        .method("enabled", &Component::setEnabled)
        .property("enabled", &Component::enabled, &Component::setEnabled);
    // A bare component is no part of any design: data cannot create one.
    Registry::Declare(typeid(Component), "Component").createComponent = nullptr;
    return true;
}();
}  // namespace

}  // namespace engine
