#include "game/framework/record_json.h"

#include <charconv>
#include <cmath>

namespace BaseTool::RecordJson {
namespace {
const char* KindOf(const Json& j) {
    if (j.is_number_float()) return "a real number";
    if (j.is_number()) return "an integer";
    return j.type_name();
}
}  // namespace

void ThrowMismatch(std::string_view expected, const Json& found) {
    throw ConversionError("expected " + std::string(expected) + ", found " + KindOf(found) + " " + found.dump());
}

void RequireObject(const Json& j) {
    if (!j.is_object()) ThrowMismatch("an object", j);
}

Json ToJson(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);  // written as null, as the writer does for both
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    double shortest = 0;
    std::from_chars(text, end, shortest);
    return shortest;
}
Json ToJson(double v) { return v; }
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
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) ThrowMismatch("a real number in range", j);
    v = static_cast<float>(d);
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
    RequireObject(j);
    ReadKey(j, "x", v.x);
    ReadKey(j, "y", v.y);
    ReadKey(j, "z", v.z);
}

}  // namespace BaseTool::RecordJson
