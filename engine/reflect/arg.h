/*
 * Carries one value of a kind known only at run time, as a tag plus a separate member per kind.
 * The factory functions set the tag and the matching member together, so values are best built
 * through them.
 */
#pragma once
// One argument value passed by name: the constant of an event-list entry, a delayed call's
// (absent) argument, a property value.
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/object.h"

namespace engine {

enum class ArgKind { None, Bool, Int, Float, String, Object, Asset };

struct Arg {
    ArgKind kind = ArgKind::None;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Ref<Object> object;
    std::shared_ptr<void> asset;
    // A type_index has no default constructor, so void stands for "no asset".
    std::type_index assetType = typeid(void);

    // The three numeric factories fill each other's members too, so a receiver may read whichever
    // it needs: Float(2.7) also holds i = 2 and b = true.
    static Arg Bool(bool v) { Arg a; a.kind = ArgKind::Bool; a.b = v; a.i = v; a.f = v; return a; }
    static Arg Int(int v) { Arg a; a.kind = ArgKind::Int; a.i = v; a.f = static_cast<float>(v); a.b = v != 0; return a; }
    static Arg Float(float v) { Arg a; a.kind = ArgKind::Float; a.f = v; a.i = static_cast<int>(v); a.b = v != 0; return a; }
    static Arg String(std::string v) { Arg a; a.kind = ArgKind::String; a.s = std::move(v); return a; }
    static Arg ObjectRef(Object* o) { Arg a; a.kind = ArgKind::Object; a.object.reset(o); return a; }
    template <class T> static Arg Asset(std::shared_ptr<T> v) {
        Arg a;
        a.kind = ArgKind::Asset;
        a.asset = std::static_pointer_cast<void>(std::move(v));
        // The pointer is stored untyped, so the original type is recorded here for whoever casts
        // it back.
        a.assetType = typeid(T);
        return a;
    }
};

}  // namespace engine
