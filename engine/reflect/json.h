#pragma once
// One JSON type for every file of the game: key order as written.
#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {
using Json = nlohmann::ordered_json;

// Vectors and colours read from [x, y(, z)] arrays or {"x":..} objects; written as objects.
void to_json(Json& j, const Vec2& v);
void from_json(const Json& j, Vec2& v);
void to_json(Json& j, const Vec3& v);
void from_json(const Json& j, Vec3& v);
void to_json(Json& j, const Vec2i& v);
void from_json(const Json& j, Vec2i& v);
void to_json(Json& j, const Vec3i& v);
void from_json(const Json& j, Vec3i& v);
void to_json(Json& j, const Color& c);
void from_json(const Json& j, Color& c);
void to_json(Json& j, const BoundsInt& b);
void from_json(const Json& j, BoundsInt& b);
}  // namespace engine
