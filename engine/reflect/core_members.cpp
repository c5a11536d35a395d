// Members of the core objects that designers' event lists may call: an entry without a component
// type whose target is an object calls the object itself, e.g. {"target": 12, "method": "SetActive", "arg": true}.
#include "engine/reflect/registry.h"

namespace engine {

MIMIC_REGISTER(GameObject) { type.method("SetActive", &GameObject::SetActive); }

}  // namespace engine
