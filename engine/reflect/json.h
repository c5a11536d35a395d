#pragma once
// One JSON type for every file of the game: key order as written.
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {
using Json = nlohmann::ordered_json;

// Every file the game reads is parsed here. Arrays and objects nested deeper than this are refused:
// a hostile file of a few hundred kilobytes of "[" must not exhaust the stack of whatever walks it.
inline constexpr int kMaxJsonDepth = 64;
// Throws Json::parse_error for text that is not JSON or nests too deep.
Json ParseJson(std::string_view text);

// Whole numbers and reals of designers' data, refused (Json::out_of_range) when the value does not
// fit the field's type (a real given for an integer is cut toward zero, as before).
int JsonToInt(const Json& j);
long long JsonToInt64(const Json& j);
float JsonToFloat(const Json& j);
// As Json::value(key, fallback) for numbers, with the checks above.
int IntOr(const Json& object, const char* key, int fallback);
long long Int64Or(const Json& object, const char* key, long long fallback);
float FloatOr(const Json& object, const char* key, float fallback);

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
