#pragma once
// One frame, in this order:
//   calls posted to the main-thread queue; input events; physics steps for the elapsed scaled time (each: FixedUpdate hooks, the physics
//   world step with its contact callbacks, then routines waiting for the next physics step);
//   asset batches and scene loads advance; Update hooks; routines and delayed calls; LateUpdate
//   hooks; tweens; animators and their clip events; draw; end of frame (end-of-frame routines,
//   destruction, scene switches).
// Time scale 0 gives no physics steps and a zero frame delta; real-time waits still run.
#include <functional>

namespace engine {

enum class Phase { Input, Physics, BeforeUpdate, Tweens, Animation, Draw, EndOfFrame };

namespace Loop {
// Modules hook their work into a phase; lower order runs first.
int AddHook(Phase phase, std::function<void()> hook, int order = 0);
void RemoveHook(int id);
void Frame(float unscaledDelta);
void RunFrames(int count, float unscaledDelta);
// The fixed delta of headless runs and tests.
inline constexpr float kHeadlessDelta = 1.0f / 60.0f;
// Ends the game loop of the app after the current frame.
void RequestQuit();
bool QuitRequested();
// Tears down every scene, routine and pending call (tests start from here).
void ResetWorld();
// Modules with state of their own (physics world, tweens, input) reset with the world.
void AddResetHook(std::function<void()> reset);
}  // namespace Loop

}  // namespace engine
