#pragma once
// Game and real clocks. Inside a physics step deltaTime() gives the fixed step.
namespace engine::Time {

float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
void setFixedDeltaTime(float seconds);
float timeScale();
void setTimeScale(float scale);
double time();                 // game clock: sum of scaled deltas
double unscaledTime();         // real clock of the loop: sum of unscaled deltas
double realtimeSinceStartup(); // same as unscaledTime; the loop owns real time so tests stay exact
int frameCount();
bool inFixedStep();
// Largest game time one frame may advance physics by (avoids a spiral after a stall).
float maximumDeltaTime();

// Loop side.
void BeginFrame(float unscaledDelta);
void BeginFixedStep();
void EndFixedStep();
void Reset();

}  // namespace engine::Time
