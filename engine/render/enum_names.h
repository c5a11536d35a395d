/*
 * Turns a JSON value into an enumerator: an integer is taken as an index into the caller's name
 * table and a string must match an entry exactly, so the table has to list the names in enumerator
 * order, starting from 0.
 */
#pragma once
// Enumerations in designers' data: written by name ("Rumble") or by number (4).
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/reflect/json.h"

namespace engine {

template <class E, std::size_t N>
void ReadEnum(const Json& j, E& e, const std::array<std::string_view, N>& names, const char* what) {
    if (j.is_number_integer()) {
        int v = JsonToInt(j);
        if (v < 0 || v >= static_cast<int>(N)) throw std::runtime_error(std::string("no ") + what + " " + j.dump());
        e = static_cast<E>(v);
        return;
    }
    std::string s = j.get<std::string>();
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == s) {
            e = static_cast<E>(i);
            return;
        }
    throw std::runtime_error(std::string("no ") + what + " '" + s + "'");
}

}  // namespace engine
