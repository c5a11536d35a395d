/*
 * Simulates short-lived particles and draws each as a sprite or a filled square. Every system adds
 * itself to a shared list on construction and leaves it on destruction; a hook in the Animation
 * phase calls UpdateAll, which steps the active ones through Simulate. Simulate moves and expires
 * particles before it turns the emission rate into a call to Emit, and Draw only reads what is
 * left. Play, Pause and Stop mostly set flags that Simulate checks, so stopping without clearing
 * lets live particles finish.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/lifecycle.h"
#include "engine/core/loop.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/render/draw.h"
#include "engine/render/enum_names.h"

namespace engine {
namespace {
// A static inside a function is built on first use, so the list exists for whichever constructor
// runs first.
std::vector<ParticleSystem*>& List() {
    static std::vector<ParticleSystem*> list;
    return list;
}
Color LerpColor(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace

ParticleSystem::ParticleSystem() { List().push_back(this); }
ParticleSystem::~ParticleSystem() { std::erase(List(), this); }

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Seeding waits for the first call, so a randomSeed set before then counts and a later change has
// no effect. An empty or reversed range returns lo without drawing a number.
float ParticleSystem::RandomRange(float lo, float hi) {
    if (!seeded_) {
        // Its own generator: particles never disturb the draws of the game's shared source.
        rng_.seed(randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed)
                                  : static_cast<std::uint32_t>(Random::Engine()()));
        seeded_ = true;
    }
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void ParticleSystem::Play() {
    // Resuming keeps the cycle time and the emission debt and fires no burst. If emission had
    // already ended when Pause was called, this only unfreezes the remaining particles.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Pause() {
    // An idle, empty system is not marked paused, because the next Play would then only clear the
    // flag instead of starting.
    if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    GameObject* o = gameObject();
    // In world space the object's position is fixed into the particle at birth, so particles stay
    // behind when the object moves. In local space they start around zero and Draw applies the
    // object's transform.
    Vec3 origin = simulationSpace == SimulationSpace::World && o ? o->position() : Vec3{};
    // Particles beyond maxParticles are dropped, not kept for a later step.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // The spread is centred on the direction: direction 90 with spread 30 gives angles from 75
        // to 105 degrees.
        float angle = (direction + RandomRange(-spreadAngle * 0.5f, spreadAngle * 0.5f)) * kDeg2Rad;
        float speed = startSpeed + RandomRange(0, startSpeedRandom);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
        Vec2 offset;
        if (shapeRadius > 0) {
            // The square root spreads points evenly over the disc's area; a plain random radius
            // would crowd them at the centre.
            float a = RandomRange(0, 2 * kPi), r = shapeRadius * std::sqrt(RandomRange(0, 1));
            offset = {std::cos(a) * r, std::sin(a) * r};
        }
        p.position = origin + Vec3(offset);
        p.startLifetime = startLifetime + RandomRange(0, startLifetimeRandom);
        p.remainingLifetime = p.startLifetime;
        p.startSize = startSize;
        p.startColor = startColor;
        particles_.push_back(p);
    }
}

int ParticleSystem::GetParticles(Particle* out, int size) const {
    int n = std::min(size, particleCount());
    // A negative size makes n negative, so both the copy and the result are held at 0.
    std::copy_n(particles_.begin(), std::max(0, n), out);
    return std::max(0, n);
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles_;
    return particleCount();
}

// Takes at most maxParticles entries and drops those with no lifetime left at once, so they are
// never drawn.
void ParticleSystem::SetParticles(const Particle* in, int size) {
    particles_.assign(in, in + std::clamp(size, 0, maxParticles));
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    for (Particle& p : particles_) {
        // Velocity changes before position, so gravity already acts in a particle's first step:
        // -10 over 0.1 s gives speed -1 and a move of -0.1.
        p.velocity += Vec3(gravity * dt);
        p.position += p.velocity * dt;
        p.remainingLifetime -= dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
    if (!playing_) return;
    cycleTime_ += dt;
    // The fraction is carried between steps so that low rates still emit: 25 per second at 0.016 s
    // adds 0.4 a step, so the third step reaches 1.2, emits one and keeps 0.2.
    emitDebt_ += emissionRate * dt;
    int whole = static_cast<int>(emitDebt_);
    emitDebt_ -= whole;
    Emit(whole);
    if (cycleTime_ >= duration) {
        if (looping) {
            // Keeps the time past the end for the next cycle; the lower limit avoids fmod by zero,
            // which gives NaN.
            cycleTime_ = std::fmod(cycleTime_, std::max(1e-3f, duration));
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::UpdateAll() {
    // The pass runs over a copy made of Refs, so systems created or destroyed during it cannot
    // upset the loop, and one that is gone by its turn is skipped.
    std::vector<Ref<ParticleSystem>> running;
    for (ParticleSystem* p : List())
        if (p->hasAwoken() && !p->isDestroying() && p->isActiveAndEnabled()) running.emplace_back(p);
    for (auto& ref : running)
        if (ParticleSystem* p = ref.get())
            Lifecycle::Guard(p, "ParticleSystem",
                             [&] { p->Simulate(p->useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); });
}

void ParticleSystem::Draw(const WorldView& view) {
    if (particles_.empty()) return;
    GameObject* o = gameObject();
    const Material* mat = sharedMaterial.get();
    for (const Particle& p : particles_) {
        // Runs from 0 at birth to 1 at expiry. A start lifetime of zero, possible through
        // SetParticles, counts as fully aged instead of dividing by zero.
        float age = p.startLifetime > 0 ? 1 - p.remainingLifetime / p.startLifetime : 1;
        Color c = LerpColor(p.startColor, endColor, Clamp01(age));
        // A negative endSize means the particle keeps its start size.
        float size = endSize >= 0 ? Lerp(p.startSize, endSize, Clamp01(age)) : p.startSize;
        Vec3 world = simulationSpace == SimulationSpace::Local ? o->TransformPoint(p.position) : p.position;
        if (sprite) {
            Vec2 native = sprite->worldSize();
            // Size is the drawn height in world units and the width follows in proportion: a
            // sprite 2 units high at size 0.5 is scaled by 0.25.
            float k = native.y > 0 ? size / native.y : 1;
            view.DrawSprite(*sprite, world.xy(), p.rotation, {k, k}, c, mat);
            continue;
        }
        // World y points up and pixel y down, so the square's top-left corner is at plus half the
        // size in y. The one-pixel minimum keeps tiny particles visible.
        Vec2 a = view.WorldToPixel({world.x - size * 0.5f, world.y + size * 0.5f});
        float px = std::max(1.0f, size * view.pixelsPerUnit);
        render::FillRect({a.x, a.y, px, px}, c);
    }
}

namespace {
// ReadEnum casts the index straight to SimulationSpace, so the order here must match it.
constexpr std::array<std::string_view, 2> kSpaceNames = {"Local", "World"};
[[maybe_unused]] const bool hooked = [] {
    Loop::AddHook(Phase::Animation, [] { ParticleSystem::UpdateAll(); }, 10);
    return true;
}();
}  // namespace

void from_json(const Json& j, SimulationSpace& s) { ReadEnum(j, s, kSpaceNames, "simulation space"); }

MIMIC_REGISTER(ParticleSystem) {
    type.base<Renderer>()
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startLifetimeRandom", &ParticleSystem::startLifetimeRandom)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSpeedRandom", &ParticleSystem::startSpeedRandom)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("direction", &ParticleSystem::direction)
        .field("spreadAngle", &ParticleSystem::spreadAngle)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("gravity", &ParticleSystem::gravity)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .field("sprite", &ParticleSystem::sprite)
        .field("randomSeed", &ParticleSystem::randomSeed)
        .method("Play", &ParticleSystem::Play)
        .method("Pause", &ParticleSystem::Pause)
        .method("Stop", &ParticleSystem::Stop)
        .method("Clear", &ParticleSystem::Clear)
        .query("isPlaying", &ParticleSystem::isPlaying);
}

}  // namespace engine
