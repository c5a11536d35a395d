/*
 * Converts the basic values of a saved record to JSON and back, and words the errors and warnings
 * for values that do not fit. Reading checks the JSON type before it takes a value; a mismatch
 * throws, and ReadKey catches that to put the key in front of the message.
 */
#include "game/framework/record_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/log.h"

namespace BaseTool::RecordJson {
namespace {
template <class Real> Real Writable(Real v) {
    if (std::isfinite(v)) return v;
    // JSON has no number for infinity or NaN. Positive infinity becomes the largest finite value,
    // negative infinity its negative, and NaN becomes 0.
    Real written = std::isnan(v) ? Real(0) : std::copysign(std::numeric_limits<Real>::max(), v);
    engine::Log::Warning("A saved record holds the real " + Json(static_cast<double>(v)).dump() + " (not finite); it is written as " +
                         Json(static_cast<double>(written)).dump());
    return written;
}

const char* KindOf(const Json& j) {
    // is_number also holds for reals, so the narrower test has to come first.
    if (j.is_number_float()) return "a real number";
    if (j.is_number()) return "an integer";
    return j.type_name();
}
}  // namespace

void ThrowMismatch(std::string_view expected, const Json& found) {
    throw ConversionError("expected " + std::string(expected) + ", found " + KindOf(found) + " " + found.dump());
}

void WarnUndefinedEnumValue(const Json& found) {
    engine::Log::Warning("A saved record holds " + found.dump() + ", which its field does not define; the default is kept");
}

void RequireObject(const Json& j) {
    if (!j.is_object()) ThrowMismatch("an object", j);
}

Json ToJson(float v) {
    v = Writable(v);
    char text[32];
    // to_chars gives the shortest digits that still read back as this float. Parsing them as a
    // double makes 0.1f the double 0.1; a plain widening would be saved as 0.10000000149011612.
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    double shortest = 0;
    std::from_chars(text, end, shortest);
    return shortest;
}
Json ToJson(double v) { return Writable(v); }
Json ToJson(bool v) { return v; }
Json ToJson(const std::string& v) { return v; }
Json ToJson(const engine::Vec3& v) {
    Json j = Json::object();
    j["x"] = ToJson(v.x);
    j["y"] = ToJson(v.y);
    j["z"] = ToJson(v.z);
    return j;
}

void FromJson(const Json& j, double& v) {
    if (!j.is_number()) ThrowMismatch("a number", j);
    v = j.get<double>();
}
void FromJson(const Json& j, float& v) {
    double d = 0;
    FromJson(j, d);
    // The largest float is written in its shortest form, which reads back a hair above it.
    constexpr double kMax = std::numeric_limits<float>::max();
    // About half a float step above the maximum, where rounding would start to give infinity.
    // 3.4028235e38 is over kMax but under this bound, so it is accepted and clamped; 3.5e38 is
    // refused.
    constexpr double kRoundsToMax = kMax * (1.0 + 0x1p-25);
    // Written as a negated "less than" so that NaN, which fails every comparison, is refused too.
    if (!(std::fabs(d) < kRoundsToMax)) ThrowMismatch("a real number in range", j);
    v = static_cast<float>(std::clamp(d, -kMax, kMax));
}
void FromJson(const Json& j, bool& v) {
    if (!j.is_boolean()) ThrowMismatch("true or false", j);
    v = j.get<bool>();
}
void FromJson(const Json& j, std::string& v) {
    if (!j.is_string()) ThrowMismatch("a string", j);
    v = j.get<std::string>();
}
void FromJson(const Json& j, engine::Vec3& v) {
    // An absent component keeps its value, so {"x": 1} changes x alone. If y throws, x has already
    // been replaced.
    RequireObject(j);
    ReadKey(j, "x", v.x);
    ReadKey(j, "y", v.y);
    ReadKey(j, "z", v.z);
}

}  // namespace BaseTool::RecordJson
