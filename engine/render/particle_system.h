#pragma once
// A particle emitter. Particles are born at the emitter (within `shapeRadius`), fly at their start
// speed in a direction within `spreadAngle` degrees around `direction`, shrink or fade toward the
// end colour and size, and die when their lifetime is over. They advance in Phase::Animation on game
// time (or the real clock with useUnscaledTime). Pause freezes them where they are; Stop ends
// emission and lets the live ones finish. Code can read and write the live particles.
//   {"type": "ParticleSystem", "fields": {"emissionRate": 20, "startLifetime": 1, "startSpeed": 2,
//     "startColor": "#ffcc00", "endColor": "#ff000000", "maxParticles": 100}}
// Positions are in the emitter's space (simulationSpace Local) unless simulationSpace is World.
#include <memory>
#include <random>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

enum class SimulationSpace { Local, World };

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float remainingLifetime = 0;
    float startLifetime = 1;
    float startSize = 0.1f;
    Color startColor = Color::White();
    float rotation = 0;  // degrees
};

class ParticleSystem : public Renderer {
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;        // seconds of emission per cycle
    int maxParticles = 1000;
    float emissionRate = 10;   // particles per second
    int burstCount = 0;        // emitted at once when playing starts
    float startLifetime = 1;
    float startLifetimeRandom = 0;  // up to this much is added at random
    float startSpeed = 1;
    float startSpeedRandom = 0;
    float startSize = 0.1f;
    float endSize = -1;        // negative: keeps the start size
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float direction = 90;      // degrees from +x
    float spreadAngle = 360;
    float shapeRadius = 0;
    Vec2 gravity;              // units per second squared
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    std::shared_ptr<Sprite> sprite;  // none: a square of the particle's size
    int randomSeed = 0;        // 0: drawn from the shared random source when created

    void Play();
    void Pause();
    // Ends emission; with clear the live particles go too.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool isEmitting() const { return playing_ && !paused_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Copies up to `size` live particles into `out`; returns how many.
    int GetParticles(Particle* out, int size) const;
    int GetParticles(std::vector<Particle>& out) const;
    // The live particles become the first `size` of `in`; those with no lifetime left are dropped.
    void SetParticles(const Particle* in, int size);
    void SetParticles(const std::vector<Particle>& in) { SetParticles(in.data(), static_cast<int>(in.size())); }

    // Moves the simulation on by dt seconds.
    void Simulate(float dt);
    static void UpdateAll();

    void Awake() override;
    void Draw(const WorldView& view) override;

    ParticleSystem();
    ~ParticleSystem() override;

private:
    float RandomRange(float lo, float hi);
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool seeded_ = false;
    bool playing_ = false;
    bool paused_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
};

void from_json(const Json& j, SimulationSpace& s);

}  // namespace engine
