#include "engine/core/random.h"

namespace engine::Random {
namespace {
std::mt19937& Source() {
    static std::mt19937 source{std::random_device{}()};
    return source;
}
}  // namespace

void Seed(std::uint64_t seed) { Source().seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32))); }

int Range(int a, int b) {
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(Source());
}

float Range(float a, float b) { return a + (b - a) * Value(); }

float Value() {
    // Inclusive at both ends, like the engine the game was written for.
    return static_cast<float>(Source()() / static_cast<double>(std::mt19937::max()));
}

Vec2 InsideUnitCircle() {
    for (;;) {
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrLength() <= 1.0f) return p;
    }
}

std::mt19937& Engine() { return Source(); }

}  // namespace engine::Random
