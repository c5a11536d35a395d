/*
 * Finds scene objects by binding name and components by registered type name, and reads a binding
 * from JSON.
 */
#include "engine/story/binding.h"

#include "engine/reflect/registry.h"

namespace engine::story {

GameObject* FindBinding(const std::vector<ObjectBinding>& bindings, const std::string& name) {
    for (const ObjectBinding& b : bindings)
        if (b.name == name) return b.target.get();
    return nullptr;
}

Component* FindComponentOfType(GameObject* object, const std::string& typeName) {
    const TypeInfo* type = Registry::Find(typeName);
    if (!object || !type) return nullptr;
    // A component without a registered type has no TypeInfo and is passed over.
    for (Component* c : object->GetComponents<Component>())
        if (const TypeInfo* t = TypeOf(c); t && t->IsA(type)) return c;
    return nullptr;
}

}  // namespace engine::story

namespace engine {
void FieldIO<story::ObjectBinding>::Read(story::ObjectBinding& f, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("a binding must be an object {\"name\", \"target\"}");
        return;
    }
    f.name = j.value("name", std::string());
    if (j.contains("target")) {
        std::string at = ctx.path;
        // The path points at the target while it is read, so errors name that key, and is then put
        // back for the caller.
        ctx.path = at + "/target";
        FieldIO<Ref<GameObject>>::Read(f.target, j["target"], ctx);
        ctx.path = at;
    }
}
}  // namespace engine
