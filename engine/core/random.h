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
inline std::uint64_t Step(std::uint64_t* s) {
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
inline std::uint64_t Next() { return Step(state.s); }

// Integer in [a, b) from the words of next(); unbiased (multiply-and-reject).
template <class NextWord>
inline int RangeFrom(NextWord&& next, int a, int b) {
    if (b <= a) return a;
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    std::uint64_t m = (next() >> 32) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
        while (low < threshold) {
            m = (next() >> 32) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(a + static_cast<std::int64_t>(m >> 32));
}
inline float ValueOf(std::uint64_t word) {
    return static_cast<float>(static_cast<double>(word >> 11) / static_cast<double>((1ull << 53) - 1));
}
}  // namespace detail

void Seed(std::uint64_t seed);

// Integer in [a, b); a draw with b <= a gives a. Unbiased (multiply-and-reject).
inline int Range(int a, int b) { return detail::RangeFrom(detail::Next, a, b); }

// Real in [0, 1], both ends included.
inline float Value() { return detail::ValueOf(detail::Next()); }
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

// The shared source taken into a local for a tight loop of draws: the same draws in the same
// order, with the state in registers instead of memory that every store might alias. The state
// goes back to the shared source when the stream ends; nothing may draw from the shared source
// while a stream is open.
class Stream {
public:
    Stream() : s_{detail::state.s[0], detail::state.s[1], detail::state.s[2], detail::state.s[3]} {}
    ~Stream() {
        for (int i = 0; i < 4; ++i) detail::state.s[i] = s_[i];
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    std::uint64_t Next() { return detail::Step(s_); }
    int Range(int a, int b) {
        return detail::RangeFrom([this] { return detail::Step(s_); }, a, b);
    }
    float Value() { return detail::ValueOf(Next()); }

private:
    std::uint64_t s_[4];
};

}  // namespace engine::Random
