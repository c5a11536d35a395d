/*
 * One static clock holds all the time state: BeginFrame advances it, and the fixed-step flag
 * switches what deltaTime returns. The scale is applied as a frame begins, so changing it
 * mid-frame affects the next frame's delta, not the current one.
 */
#include "engine/core/time.h"

namespace engine::Time {
namespace {
struct Clock {
    float delta = 0, unscaledDelta = 0, fixedDelta = 0.02f, scale = 1;
    double time = 0, unscaledTime = 0, fixedTime = 0;
    int frames = 0;
    bool inFixed = false;
};
Clock& C() {
    static Clock c;
    return c;
}
}  // namespace

float deltaTime() { return C().inFixed ? C().fixedDelta : C().delta; }
float unscaledDeltaTime() { return C().unscaledDelta; }
float fixedDeltaTime() { return C().fixedDelta; }
// Zero, negative and NaN values fall back to 0.02, so the step stays positive.
void setFixedDeltaTime(float seconds) { C().fixedDelta = seconds > 0 ? seconds : 0.02f; }
float timeScale() { return C().scale; }
void setTimeScale(float scale) { C().scale = scale < 0 ? 0 : scale; }
double time() { return C().time; }
double unscaledTime() { return C().unscaledTime; }
double realtimeSinceStartup() { return C().unscaledTime; }
int frameCount() { return C().frames; }
bool inFixedStep() { return C().inFixed; }
float maximumDeltaTime() { return 1.0f / 3.0f; }

void BeginFrame(float unscaledDelta) {
    Clock& c = C();
    c.unscaledDelta = unscaledDelta;
    // An unscaled 0.1 at scale 0.5 adds 0.05 to the game clock and 0.1 to the real one.
    c.delta = unscaledDelta * c.scale;
    c.time += c.delta;
    c.unscaledTime += unscaledDelta;
    ++c.frames;
}
void BeginFixedStep() { C().inFixed = true; }
void EndFixedStep() { C().inFixed = false; }
void Reset() {
    // The fixed step survives a reset; the scale returns to 1 and the clocks to 0.
    float fixed = C().fixedDelta;
    C() = Clock{};
    C().fixedDelta = fixed;
}

}  // namespace engine::Time
