#pragma once
// Members by name through the engine's type registry.
#include <optional>
#include <string>

#include "engine/reflect/registry.h"

namespace BaseTool {

class FieldUtil {
public:
    FieldUtil() = delete;
    // The value of the object's registered field of that name; none when there is no such field.
    template <class T> static std::optional<T> getValue(const engine::Object* o, const std::string& FieldName) {
        const engine::TypeInfo* type = engine::TypeOf(o);
        const engine::FieldInfo* f = type ? type->FindField(FieldName) : nullptr;
        if (!f) return std::nullopt;
        T value{};
        if (!engine::FieldIO<T>::FromArg(value, f->get(o))) return std::nullopt;
        return value;
    }
};

}  // namespace BaseTool
