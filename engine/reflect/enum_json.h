#pragma once
// Enumerations in designers' data as their member name or their number:
//   enum class Mode { Simple = 0, Filled = 3 };
//   MIMIC_ENUM_NAMES(Mode, {Mode::Simple, "Simple"}, {Mode::Filled, "Filled"})
// placed in the enumeration's namespace. An unknown name is a load error naming the choices.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/reflect/json.h"

namespace engine::detail {
template <class E>
E EnumFromJson(const Json& j, std::initializer_list<std::pair<E, const char*>> names) {
    if (j.is_number_integer()) return static_cast<E>(JsonToInt(j));
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        std::string all;
        for (auto& [value, name] : names) {
            if (s == name) return value;
            all += (all.empty() ? "" : ", ") + std::string(name);
        }
        throw std::runtime_error("'" + s + "' is none of " + all);
    }
    throw std::runtime_error("expected a name or a number");
}
template <class E> const char* EnumName(E e, std::initializer_list<std::pair<E, const char*>> names) {
    for (auto& [value, name] : names)
        if (value == e) return name;
    return "";
}
}  // namespace engine::detail

#define MIMIC_ENUM_NAMES(Enum, ...)                                                                       \
    inline void from_json(const ::engine::Json& j, Enum& e) { e = ::engine::detail::EnumFromJson<Enum>(j, {__VA_ARGS__}); } \
    inline void to_json(::engine::Json& j, const Enum& e) { j = static_cast<int>(e); }                   \
    [[maybe_unused]] inline const char* EnumName(Enum e) { return ::engine::detail::EnumName<Enum>(e, {__VA_ARGS__}); }
