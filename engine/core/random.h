#pragma once
// The one shared random source. Tests and the --seed flag seed it; the game never does (it starts
// from the system's entropy). The draws are inline: level generation makes tens of thousands.
#include <cstdint>
#include <limits>

#include "engine/core/math.h"

namespace engine::Random {

namespace detail {
// xoshiro256**: small state, fast, good statistical quality.
struct State {
    std::uint64_t s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};
};
inline State state;
inline std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
inline std::uint64_t Next() {
    std::uint64_t* s = state.s;
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}
}  // namespace detail

void Seed(std::uint64_t seed);

// Integer in [a, b); a draw with b <= a gives a. Unbiased (multiply-and-reject).
inline int Range(int a, int b) {
    if (b <= a) return a;
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    std::uint64_t m = (detail::Next() >> 32) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
        while (low < threshold) {
            m = (detail::Next() >> 32) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(a + static_cast<std::int64_t>(m >> 32));
}

// Real in [0, 1], both ends included.
inline float Value() {
    return static_cast<float>(static_cast<double>(detail::Next() >> 11) / static_cast<double>((1ull << 53) - 1));
}
// Real in [a, b].
inline float Range(float a, float b) { return a + (b - a) * Value(); }
// A point inside the unit circle.
Vec2 InsideUnitCircle();

// A standard uniform random bit generator over the shared source, for std distributions.
struct Generator {
    using result_type = std::uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    result_type operator()() { return detail::Next(); }
};

}  // namespace engine::Random
