/*
 * Moves registered field values into an object, either from JSON or from another object, using the
 * type's field table. A JSON field that is unknown or fails to convert is reported, and the
 * remaining fields are still applied.
 */
#include "engine/reflect/apply_fields.h"

namespace engine {

void ApplyFields(Object* target, const TypeInfo& type, const Json& fields, LoadContext& ctx) {
    if (fields.is_null()) return;
    if (!fields.is_object()) {
        ctx.Error("fields must be an object");
        return;
    }
    // The path is extended per key so that errors name the exact field, then put back for the
    // caller.
    std::string at = ctx.path;
    for (auto& [key, value] : fields.items()) {
        ctx.path = at + "/" + key;
        const FieldInfo* f = type.FindField(key);
        if (!f) {
            ctx.Error("unknown field '" + key + "' of " + type.name);
            continue;
        }
        try {
            f->read(target, value, ctx);
        } catch (const std::exception& e) {
            ctx.Error(std::string("bad value: ") + e.what());
        }
    }
    ctx.path = at;
}

void CopyFields(Object* dst, const Object* src, const TypeInfo& type, CopyContext& ctx) {
    for (const FieldInfo* f : type.AllFields()) f->copy(dst, src, ctx);
}

}  // namespace engine
