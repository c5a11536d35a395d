#pragma once
// Sets an object's registered fields from a JSON object of field values, reporting unknown names.
#include "engine/reflect/registry.h"

namespace engine {

void ApplyFields(Object* target, const TypeInfo& type, const Json& fields, LoadContext& ctx);
// Copies every registered field from one live object to another of the same type.
void CopyFields(Object* dst, const Object* src, const TypeInfo& type, CopyContext& ctx);

}  // namespace engine
