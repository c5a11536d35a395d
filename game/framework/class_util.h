#pragma once
// Object copies. DeepCopy writes the record as JSON and reads it back, so the copy shares nothing
// with its source; conversion failures reach the caller.
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/reflect/registry.h"
#include "game/framework/record_json.h"

namespace Util {

class ClassUtil {
public:
    ClassUtil() = delete;
    template <BaseTool::RecordJson::IsRecord T>
    static T DeepCopy(const T& source) {
        BaseTool::RecordJson::Json j = source;
        return j.template get<T>();
    }

    // The object's registered property (or field) of that name, taken as T; none when missing or
    // unset; a value of another type is a failure that reaches the caller.
    template <class T> static std::optional<T> GetProperty(const engine::Object* o, const std::string& propertyName) {
        const engine::TypeInfo* type = engine::TypeOf(o);
        if (!type) return std::nullopt;
        engine::Arg value;
        if (const engine::PropertyInfo* p = type->FindProperty(propertyName))
            value = p->get(o);
        else if (const engine::FieldInfo* f = type->FindField(propertyName))
            value = f->get(o);
        else
            return std::nullopt;
        if (value.kind == engine::ArgKind::None) return std::nullopt;
        if (value.kind == engine::ArgKind::Object && !value.object) return std::nullopt;
        if (value.kind == engine::ArgKind::Asset && !value.asset) return std::nullopt;
        T out{};
        if (!engine::FieldIO<T>::FromArg(out, value))
            throw std::runtime_error("property '" + propertyName + "' of " + type->name + " is of another type");
        return out;
    }

    // Copies every registered field of the input into the output's registered field of the same name.
    static void Copy(const engine::Object* input, engine::Object* output) {
        const engine::TypeInfo* from = engine::TypeOf(input);
        const engine::TypeInfo* to = engine::TypeOf(output);
        if (!from || !to) return;
        for (const engine::FieldInfo* f : from->AllFields())
            if (const engine::FieldInfo* target = to->FindField(f->name)) target->set(output, f->get(input));
    }
};

}  // namespace Util
