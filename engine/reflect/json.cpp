#include "engine/reflect/json.h"

#include <string>

namespace engine {
namespace {
float Component(const Json& j, std::size_t index, const char* key, float fallback) {
    if (j.is_array()) return index < j.size() ? j[index].get<float>() : fallback;
    if (j.is_object()) return j.contains(key) ? j[key].get<float>() : fallback;
    throw Json::type_error::create(302, std::string("expected an array or object for a vector, got ") + j.type_name(), &j);
}
}  // namespace

void to_json(Json& j, const Vec2& v) { j = Json{{"x", v.x}, {"y", v.y}}; }
void from_json(const Json& j, Vec2& v) { v = {Component(j, 0, "x", 0), Component(j, 1, "y", 0)}; }
void to_json(Json& j, const Vec3& v) { j = Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
void from_json(const Json& j, Vec3& v) {
    v = {Component(j, 0, "x", 0), Component(j, 1, "y", 0), Component(j, 2, "z", 0)};
}
void to_json(Json& j, const Vec2i& v) { j = Json{{"x", v.x}, {"y", v.y}}; }
void from_json(const Json& j, Vec2i& v) {
    v = {static_cast<int>(Component(j, 0, "x", 0)), static_cast<int>(Component(j, 1, "y", 0))};
}
void to_json(Json& j, const Vec3i& v) { j = Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
void from_json(const Json& j, Vec3i& v) {
    v = {static_cast<int>(Component(j, 0, "x", 0)), static_cast<int>(Component(j, 1, "y", 0)),
         static_cast<int>(Component(j, 2, "z", 0))};
}
void to_json(Json& j, const Color& c) { j = Json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }
void from_json(const Json& j, Color& c) {
    if (j.is_string()) {  // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) throw Json::other_error::create(501, "colour must be #rrggbb(aa)", &j);
        auto byte = [&](std::size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
        c = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
        return;
    }
    if (j.is_array()) {
        c = {Component(j, 0, "r", 1), Component(j, 1, "g", 1), Component(j, 2, "b", 1), Component(j, 3, "a", 1)};
        return;
    }
    c = {Component(j, 0, "r", 1), Component(j, 1, "g", 1), Component(j, 2, "b", 1), Component(j, 3, "a", 1)};
}
void to_json(Json& j, const BoundsInt& b) { j = Json{{"position", b.position}, {"size", b.size}}; }
void from_json(const Json& j, BoundsInt& b) {
    b.position = j.at("position").get<Vec3i>();
    b.size = j.at("size").get<Vec3i>();
}
}  // namespace engine
