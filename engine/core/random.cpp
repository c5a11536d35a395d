/*
 * Expands one 64-bit seed into the whole shared generator state and samples points from it. The
 * state is seeded from system entropy during static initialization, and a later Seed call replaces
 * it entirely, which makes the following draws repeatable.
 */
#include "engine/core/random.h"

#include <random>

namespace engine::Random {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// Unseeded runs differ from one another.
[[maybe_unused]] const bool startedFromEntropy = [] {
    std::random_device device;
    Seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
    return true;
}();
}  // namespace

void Seed(std::uint64_t seed) {
    for (auto& word : detail::state.s) word = SplitMix(seed);
}

Vec2 InsideUnitCircle() {
    for (;;) {
        // Braces fix the order, x drawn before y. Points in the square's corners are redrawn, so
        // the spread stays even but the number of draws varies.
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrLength() <= 1.0f) return p;
    }
}

}  // namespace engine::Random
