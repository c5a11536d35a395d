#pragma once
// The one shared random source. Tests and the --seed flag seed it; the game never does.
#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine::Random {

void Seed(std::uint64_t seed);
// Integer in [a, b); a draw with b <= a gives a.
int Range(int a, int b);
// Real in [a, b].
float Range(float a, float b);
// Real in [0, 1].
float Value();
// A point inside the unit circle.
Vec2 InsideUnitCircle();
// The generator itself, for algorithms that want a std distribution.
std::mt19937& Engine();

}  // namespace engine::Random
