#pragma once
// A scene object under a name, for data that names its objects (timeline tracks, dialogue nodes):
//   "bindings": [{"name": "Elder", "target": 12}]
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/reflect/field_io.h"

namespace engine::story {

struct ObjectBinding {
    std::string name;
    Ref<GameObject> target;
};

// The first binding of that name; null when there is none or its object is gone.
GameObject* FindBinding(const std::vector<ObjectBinding>& bindings, const std::string& name);
// The first component of the object that is of the registered type (or derived from it).
Component* FindComponentOfType(GameObject* object, const std::string& typeName);

}  // namespace engine::story

namespace engine {
template <> struct FieldIO<story::ObjectBinding> {
    static void Read(story::ObjectBinding& f, const Json& j, LoadContext& ctx);
    static void Copy(story::ObjectBinding& dst, const story::ObjectBinding& src, CopyContext& ctx) {
        dst.name = src.name;
        FieldIO<Ref<GameObject>>::Copy(dst.target, src.target, ctx);
    }
    static bool FromArg(story::ObjectBinding&, const Arg&) { return false; }
    static Arg ToArg(const story::ObjectBinding&) { return {}; }
};
}  // namespace engine
