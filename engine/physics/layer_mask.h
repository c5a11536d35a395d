#pragma once
// A set of layers as a 32-bit mask. In data a mask is a number, a list of layer names (or
// numbers), or {"value": n}.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/field_io.h"

namespace engine {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(value) >> layer) & 1u);
    }

    static constexpr LayerMask Everything() { return LayerMask(~0); }
    static constexpr LayerMask Nothing() { return LayerMask(0); }

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // Unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    template <class... S> static int GetMask(const S&... names) {
        return GetMask({std::string_view(names)...});
    }
};

template <> struct FieldIO<LayerMask> {
    static void Read(LayerMask& f, const Json& j, LoadContext& ctx);
    static void Copy(LayerMask& dst, const LayerMask& src, CopyContext&) { dst = src; }
    static bool FromArg(LayerMask& f, const Arg& a) {
        if (a.kind != ArgKind::Int && a.kind != ArgKind::Float) return false;
        f.value = a.i;
        return true;
    }
    static Arg ToArg(const LayerMask& f) { return Arg::Int(f.value); }
};

}  // namespace engine
