/*
 * Parses JSON text and converts its numbers, vectors and colours with range checks. ParseJson
 * scans the nesting depth first and only then builds the tree. Integer reads end in IntegerIn and
 * real ones in JsonToFloat, whether they come from the fallback readers or the vector and colour
 * readers, so one set of limits applies. Values of the wrong kind or size throw Json exceptions
 * instead of being adjusted silently.
 */
#include "engine/reflect/json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace engine {
namespace {
// The byte offset past the point where nesting first goes deeper than the limit, or 0.
std::size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string and brackets
            // after it are still not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i + 1;
        } else if (c == ']' || c == '}') {
            // May go below zero on text with a stray closing bracket; Json::parse then rejects
            // that text at the bracket.
            --depth;
        }
    }
    return 0;
}

template <class T> T IntegerIn(const Json& j) {
    // Tested first because is_number_integer is also true for unsigned values, and reading a huge
    // one as int64 would wrap to a negative number.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(u);
    } else if (j.is_number_integer()) {
        auto i = j.get<std::int64_t>();
        if (std::in_range<T>(i)) return static_cast<T>(i);
    } else if (j.is_number_float()) {
        // Cutting comes before the range check: for int, 2147483647.9 becomes 2147483647 and
        // passes, while 2147483648.0 is refused. NaN fails both comparisons and is refused too.
        double d = std::trunc(j.get<double>());
        // Both limits as doubles: the lowest is exact, one past the highest is a power of two.
        if (d >= static_cast<double>(std::numeric_limits<T>::min()) &&
            d < -2.0 * static_cast<double>(std::numeric_limits<T>::min() / 2))
            return static_cast<T>(d);
    } else {
        throw Json::type_error::create(302, std::string("expected a whole number, found ") + j.type_name(), &j);
    }
    throw Json::out_of_range::create(406, "the number " + j.dump() + " is out of range", &j);
}

// A short array or a missing key gives the fallback, so [1, 2] read as a Vec3 has z 0; extra
// elements are ignored. A key that is present with null is not missing, and JsonToFloat throws.
float Component(const Json& j, std::size_t index, const char* key, float fallback) {
    if (j.is_array()) return index < j.size() ? JsonToFloat(j[index]) : fallback;
    if (j.is_object()) return j.contains(key) ? JsonToFloat(j[key]) : fallback;
    throw Json::type_error::create(302, std::string("expected an array or object for a vector, got ") + j.type_name(), &j);
}
int IntComponent(const Json& j, std::size_t index, const char* key) {
    if (j.is_array()) return index < j.size() ? JsonToInt(j[index]) : 0;
    if (j.is_object()) return j.contains(key) ? JsonToInt(j[key]) : 0;
    throw Json::type_error::create(302, std::string("expected an array or object for a vector, got ") + j.type_name(), &j);
}
}  // namespace

Json ParseJson(std::string_view text) {
    // The scan is a plain loop, so its own stack use does not grow with the nesting. An offset of
    // 0 means the depth is fine, since a real one is at least 1.
    if (std::size_t at = TooDeepAt(text))
        throw Json::parse_error::create(
            113, at, "arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels", nullptr);
    return Json::parse(text);
}

namespace {
// Null means only that the key is absent. A key holding JSON null yields a pointer to it, so IntOr
// with {"n": null} throws while {} gives the fallback. The pointer is valid as long as the object
// is unchanged.
const Json* Member(const Json& object, const char* key) {
    if (!object.is_object())
        throw Json::type_error::create(306, std::string("cannot read a key of ") + object.type_name(), &object);
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}
}  // namespace

int IntOr(const Json& object, const char* key, int fallback) {
    const Json* v = Member(object, key);
    return v ? JsonToInt(*v) : fallback;
}
long long Int64Or(const Json& object, const char* key, long long fallback) {
    const Json* v = Member(object, key);
    return v ? JsonToInt64(*v) : fallback;
}
float FloatOr(const Json& object, const char* key, float fallback) {
    const Json* v = Member(object, key);
    return v ? JsonToFloat(*v) : fallback;
}

int JsonToInt(const Json& j) { return IntegerIn<int>(j); }
long long JsonToInt64(const Json& j) { return IntegerIn<long long>(j); }
float JsonToFloat(const Json& j) {
    if (!j.is_number()) throw Json::type_error::create(302, std::string("expected a number, found ") + j.type_name(), &j);
    double d = j.get<double>();
    // Reals that round to the largest float are still that float.
    constexpr double kLimit = static_cast<double>(std::numeric_limits<float>::max()) * (1.0 + 0x1p-25);
    // Written as a negation so that NaN is refused as well. 3.4028235e38 lies just above the
    // largest float but under the limit, so it passes and is clamped below; 3.5e38 throws.
    if (!(std::fabs(d) < kLimit))
        throw Json::out_of_range::create(406, "the number " + j.dump() + " is out of range", &j);
    constexpr double kMax = std::numeric_limits<float>::max();
    // Clamping comes first because converting a double outside the float range is undefined
    // behaviour.
    return static_cast<float>(std::clamp(d, -kMax, kMax));
}

void to_json(Json& j, const Vec2& v) { j = Json{{"x", v.x}, {"y", v.y}}; }
void from_json(const Json& j, Vec2& v) { v = {Component(j, 0, "x", 0), Component(j, 1, "y", 0)}; }
void to_json(Json& j, const Vec3& v) { j = Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
void from_json(const Json& j, Vec3& v) {
    v = {Component(j, 0, "x", 0), Component(j, 1, "y", 0), Component(j, 2, "z", 0)};
}
void to_json(Json& j, const Vec2i& v) { j = Json{{"x", v.x}, {"y", v.y}}; }
void from_json(const Json& j, Vec2i& v) {
    v = {IntComponent(j, 0, "x"), IntComponent(j, 1, "y")};
}
void to_json(Json& j, const Vec3i& v) { j = Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
void from_json(const Json& j, Vec3i& v) {
    v = {IntComponent(j, 0, "x"), IntComponent(j, 1, "y"), IntComponent(j, 2, "z")};
}
void to_json(Json& j, const Color& c) { j = Json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }
void from_json(const Json& j, Color& c) {
    if (j.is_string()) {  // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) throw Json::other_error::create(501, "colour must be #rrggbb(aa)", &j);
        auto byte = [&](std::size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
        // "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1 because there is
        // no fourth pair.
        c = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
        return;
    }
    if (j.is_array()) {
        // Missing channels default to 1, not 0 as in vectors, so [1, 0, 0] is opaque red.
        c = {Component(j, 0, "r", 1), Component(j, 1, "g", 1), Component(j, 2, "b", 1), Component(j, 3, "a", 1)};
        return;
    }
    c = {Component(j, 0, "r", 1), Component(j, 1, "g", 1), Component(j, 2, "b", 1), Component(j, 3, "a", 1)};
}
void to_json(Json& j, const BoundsInt& b) { j = Json{{"position", b.position}, {"size", b.size}}; }
void from_json(const Json& j, BoundsInt& b) {
    // Both keys are required: at() throws when one is absent, unlike the components inside each
    // vector.
    b.position = j.at("position").get<Vec3i>();
    b.size = j.at("size").get<Vec3i>();
}
}  // namespace engine
