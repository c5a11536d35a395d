#pragma once
// Random input for soak runs ("--input random:SEED"): every frame, with fixed odds, it presses an
// action of the loaded actions (a button, or a random direction for a vector) and holds it for a
// random number of frames, moves the mouse pointer to a random point of the screen, or clicks it.
// Its own generator, seeded once, drives it, so a seed gives the same input every run and the
// game's shared random source is left alone.
#include <cstdint>

#include "engine/core/math.h"

namespace engine::input {

class Monkey {
public:
    // screenSize: the pointer's range, in pixels.
    static void Start(std::uint64_t seed, Vec2 screenSize);
    static void Stop();
    static bool running();
    // Input phase side: queues this frame's random input.
    static void Tick();
    // Every input queued so far, one count per event (for reproducibility checks).
    static std::uint64_t eventsQueued();
};

}  // namespace engine::input
