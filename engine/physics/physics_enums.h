/*
 * Defines the enumerations and one shared reader and writer for them. NamedEnumIO searches the
 * EnumNames table of its type, by text or by value, and the FieldIO specialisations at the end
 * inherit it. A value is accepted only if the table lists it.
 */
#pragma once
// Enumerations of the physics components, read from data by name ("Kinematic") or by number.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/reflect/field_io.h"

namespace engine {

// ToArg hands these numbers out and data may hold them, so renumbering changes the meaning of
// existing data.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// Left undefined, so using NamedEnumIO with an enumeration that has no table fails to compile.
template <class E> struct EnumNames;
template <> struct EnumNames<RigidbodyType2D> {
    static constexpr std::array<std::pair<RigidbodyType2D, std::string_view>, 3> items{
        {{RigidbodyType2D::Dynamic, "Dynamic"}, {RigidbodyType2D::Kinematic, "Kinematic"}, {RigidbodyType2D::Static, "Static"}}};
};
template <> struct EnumNames<CapsuleDirection2D> {
    static constexpr std::array<std::pair<CapsuleDirection2D, std::string_view>, 2> items{
        {{CapsuleDirection2D::Vertical, "Vertical"}, {CapsuleDirection2D::Horizontal, "Horizontal"}}};
};

// Data gives either the member's name or its number; anything else is reported, not guessed.
template <class E> struct NamedEnumIO {
    // The match is exact, including case. On failure f keeps its former value.
    static bool FromName(E& f, std::string_view name) {
        for (auto& [value, text] : EnumNames<E>::items)
            if (text == name) {
                f = value;
                return true;
            }
        return false;
    }
    // Compares with the listed values instead of casting blindly: 3 is refused for
    // RigidbodyType2D, whose values end at 2.
    static bool FromNumber(E& f, int number) {
        for (auto& [value, text] : EnumNames<E>::items)
            if (static_cast<int>(value) == number) {
                f = value;
                return true;
            }
        return false;
    }
    static void Read(E& f, const Json& j, LoadContext& ctx) {
        // Only whole JSON numbers count, so 1 is accepted and 1.0 is reported.
        bool ok = j.is_string() ? FromName(f, j.get<std::string>())
                                : j.is_number_integer() && FromNumber(f, JsonToInt(j));
        if (!ok) ctx.Error("not a member of the enumeration: " + j.dump());
    }
    static void Copy(E& dst, const E& src, CopyContext&) { dst = src; }
    static bool FromArg(E& f, const Arg& a) {
        if (a.kind == ArgKind::String) return FromName(f, a.s);
        if (a.kind == ArgKind::Int || a.kind == ArgKind::Float) return FromNumber(f, a.i);
        return false;
    }
    static Arg ToArg(const E& f) { return Arg::Int(static_cast<int>(f)); }
};

template <> struct FieldIO<RigidbodyType2D> : NamedEnumIO<RigidbodyType2D> {};
template <> struct FieldIO<CapsuleDirection2D> : NamedEnumIO<CapsuleDirection2D> {};

}  // namespace engine
