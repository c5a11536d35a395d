#pragma once
// The JSON form of a saved record: one object per record, keys in declaration order, enums as
// their integers, lists as arrays, nested records as objects, Vec3 as {x, y, z}. Reading overlays
// the keys present onto a record that starts with its defaults and skips keys it does not know;
// a present key of the wrong type throws ConversionError naming the key. An enumeration value the
// type does not define is bad input too, but only that field keeps its default (with a warning).
// The writer never writes what the reader refuses: a non-finite real is written clamped (NaN as
// 0), with a warning.
//
// Each record declares its fields once, next to the type and in its namespace:
//     MIMIC_RECORD(GameSettings, BGM, Ambient, Effect, EnemyDeadAutoLock, SkillButtonOffset)
// and each enumeration a record stores says which values it defines, next to the enumeration:
//     constexpr bool IsRecordEnumValue(QuestState s) { return s >= QuestState::Wait && s <= QuestState::Completed; }
#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace BaseTool::RecordJson {

using Json = nlohmann::ordered_json;

class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A type declared with MIMIC_RECORD.
template <class T>
concept IsRecord = std::is_class_v<T> && !std::is_convertible_v<const T&, std::string_view> &&
                   requires(Json& j, const T& record) { to_json(j, record); };

// An enumeration a record may store.
template <class T>
concept RecordEnum = std::is_enum_v<T> && requires(T v) {
    { IsRecordEnumValue(v) } -> std::convertible_to<bool>;
};

[[noreturn]] void ThrowMismatch(std::string_view expected, const Json& found);
void WarnUndefinedEnumValue(const Json& found);
void RequireObject(const Json& j);

// Writing.
Json ToJson(float v);  // written in its shortest form, so 0.1f reads "0.1" in the file
Json ToJson(double v);
Json ToJson(bool v);
Json ToJson(const std::string& v);
Json ToJson(const engine::Vec3& v);
template <std::integral T>
    requires(!std::same_as<T, bool>)
Json ToJson(T v) {
    return v;
}
template <RecordEnum T>
Json ToJson(T v) {
    return static_cast<std::underlying_type_t<T>>(v);
}
template <class T>
Json ToJson(const std::vector<T>& list);
template <IsRecord T>
Json ToJson(const T& record);

// Reading.
void FromJson(const Json& j, float& v);
void FromJson(const Json& j, double& v);
void FromJson(const Json& j, bool& v);
void FromJson(const Json& j, std::string& v);
void FromJson(const Json& j, engine::Vec3& v);
template <std::integral T>
    requires(!std::same_as<T, bool>)
void FromJson(const Json& j, T& v) {
    if (!j.is_number_integer()) ThrowMismatch("an integer", j);
    bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                                       : std::in_range<T>(j.get<std::int64_t>());
    if (!fits) ThrowMismatch("an integer in range", j);
    v = j.is_number_unsigned() ? static_cast<T>(j.get<std::uint64_t>()) : static_cast<T>(j.get<std::int64_t>());
}
template <RecordEnum T>
void FromJson(const Json& j, T& v) {
    std::underlying_type_t<T> raw{};
    FromJson(j, raw);
    if (!IsRecordEnumValue(static_cast<T>(raw))) {
        WarnUndefinedEnumValue(j);
        return;
    }
    v = static_cast<T>(raw);
}
template <class T>
void FromJson(const Json& j, std::vector<T>& list);
template <IsRecord T>
void FromJson(const Json& j, T& record);

template <class T>
Json ToJson(const std::vector<T>& list) {
    Json array = Json::array();
    for (const auto& element : list) array.push_back(ToJson(static_cast<const T&>(element)));
    return array;
}
template <IsRecord T>
Json ToJson(const T& record) {
    Json j;
    to_json(j, record);
    return j;
}
template <class T>
void FromJson(const Json& j, std::vector<T>& list) {
    if (!j.is_array()) ThrowMismatch("an array", j);
    std::vector<T> read;
    read.reserve(j.size());
    for (const auto& element : j) {
        T value{};
        FromJson(element, value);
        read.push_back(std::move(value));
    }
    list = std::move(read);
}
template <IsRecord T>
void FromJson(const Json& j, T& record) {
    from_json(j, record);
}

// One field of a record: kept when the key is absent, replaced when present.
template <class T>
void ReadKey(const Json& j, const char* key, T& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        FromJson(*it, field);
    } catch (const ConversionError& e) {
        throw ConversionError(std::string("key '") + key + "': " + e.what());
    }
}

}  // namespace BaseTool::RecordJson

#define MIMIC_RECORD_WRITE_FIELD(field) mimic_json[#field] = ::BaseTool::RecordJson::ToJson(mimic_record.field);
#define MIMIC_RECORD_READ_FIELD(field) ::BaseTool::RecordJson::ReadKey(mimic_json, #field, mimic_record.field);

// Declares to_json/from_json for nlohmann::ordered_json; use it in the record's own namespace.
#define MIMIC_RECORD(Type, ...)                                                                      \
    [[maybe_unused]] inline void to_json(::nlohmann::ordered_json& mimic_json, const Type& mimic_record) { \
        mimic_json = ::nlohmann::ordered_json::object();                                             \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(MIMIC_RECORD_WRITE_FIELD, __VA_ARGS__))             \
    }                                                                                                \
    [[maybe_unused]] inline void from_json(const ::nlohmann::ordered_json& mimic_json, Type& mimic_record) { \
        ::BaseTool::RecordJson::RequireObject(mimic_json);                                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(MIMIC_RECORD_READ_FIELD, __VA_ARGS__))              \
    }
