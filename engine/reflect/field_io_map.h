/*
 * Extends FieldIO to string-keyed maps by handing each value to its own FieldIO, with the key
 * added to the error path while that value is read.
 */
#pragma once
// Fields that map text keys to values, read from a JSON object: {"Stone": [...], "Grass": [...]}.
#include <map>
#include <string>

#include "engine/reflect/field_io.h"

namespace engine {

template <class E> struct FieldIO<std::map<std::string, E>> {
    static void Read(std::map<std::string, E>& f, const Json& j, LoadContext& ctx) {
        f.clear();
        if (j.is_null()) return;
        if (!j.is_object()) {
            ctx.Error("expected an object of keys");
            return;
        }
        std::string at = ctx.path;
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.path = at + "/" + it.key();
            // Indexing creates the entry before its value is read, so a value that only reports an
            // error through ctx still leaves its key in the map, holding whatever Read left there.
            FieldIO<E>::Read(f[it.key()], it.value(), ctx);
        }
        ctx.path = at;
    }
    static void Copy(std::map<std::string, E>& dst, const std::map<std::string, E>& src, CopyContext& ctx) {
        dst.clear();
        for (const auto& [key, value] : src) FieldIO<E>::Copy(dst[key], value, ctx);
    }
    static bool FromArg(std::map<std::string, E>&, const Arg&) { return false; }
    static Arg ToArg(const std::map<std::string, E>&) { return Arg{}; }
};

}  // namespace engine
