/*
 * Holds the live camera impulses in one shared list and turns them into a view offset. A source
 * stamps an impulse with the manager's clock and adds it; a listener asks for the offset, which
 * drops ended impulses, samples the shape of the rest and sums them. Start times and sample times
 * must come from the same clock, so ignoreTimeScale should not change while impulses are live.
 */
#include "engine/render/camera_impulse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/loop.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/render/enum_names.h"

namespace engine {
namespace {
std::vector<CameraImpulse>& Live() {
    static std::vector<CameraImpulse> live;
    return live;
}

constexpr float kTwoPi = 2 * kPi;

// The phase is in radians and keeps waves from all starting at zero together.
float Wave(float seconds, float hz, float phase = 0) { return std::sin(kTwoPi * hz * seconds + phase); }

// No samples gives a half sine, and one sample a constant. For {0, 1, 0} at t = 0.25 the position
// is 0.5, halfway between the first two, so 0.5. At t = 1 there is no next sample, so the last one
// is returned without reading past the end.
float CurveAt(const std::vector<float>& curve, float t) {
    if (curve.empty()) return std::sin(kPi * t);
    if (curve.size() == 1) return curve[0];
    float at = Clamp01(t) * static_cast<float>(curve.size() - 1);
    auto i = static_cast<std::size_t>(at);
    if (i + 1 >= curve.size()) return curve.back();
    return Lerp(curve[i], curve[i + 1], at - static_cast<float>(i));
}

// An impulse ends exactly at its duration. One that starts later than `now` has a negative age and
// is kept.
void Prune(double now) {
    std::erase_if(Live(), [now](const CameraImpulse& i) { return now - i.startTime >= i.duration; });
}
}  // namespace

double CameraImpulseManager::Now() { return ignoreTimeScale ? Time::unscaledTime() : Time::time(); }

void CameraImpulseManager::Add(CameraImpulse impulse) {
    // OffsetAt divides by the duration, so an empty one must not enter the list.
    if (impulse.duration <= 0) return;
    Live().push_back(std::move(impulse));
}

Vec2 CameraImpulseManager::Sample(ImpulseShape shape, float t, float seconds, const std::vector<float>& curve) {
    t = Clamp01(t);
    switch (shape) {
        case ImpulseShape::Recoil: {
            constexpr float kKick = 0.1f;
            // Rises to 1 over the first tenth, then falls as a square: t = 0.55 gives (0.45 / 0.9)
            // squared, so 0.25. Both halves give 1 at t = 0.1, so there is no jump.
            float along = t < kKick ? t / kKick : std::pow((1 - t) / (1 - kKick), 2.0f);
            return {along, 0};
        }
        case ImpulseShape::Bump:
            return {std::sin(kPi * t), 0};
        case ImpulseShape::Explosion: {
            // The cosine starts at full displacement, so the jolt hits at once; halfway through,
            // the decay is already down to 0.25. The rate follows seconds, so a longer impulse
            // shakes more times, not slower.
            float decay = (1 - t) * (1 - t);
            return {decay * std::cos(kTwoPi * 12 * seconds), decay * 0.6f * Wave(seconds, 9)};
        }
        case ImpulseShape::Rumble: {
            // The smallest of three limits: full strength between t = 0.1 and 0.8, and half
            // strength at both 0.05 and 0.9. The weights 0.6 and 0.4 add up to 1, which keeps each
            // axis within 1.
            float envelope = std::min({1.0f, t / 0.1f, (1 - t) / 0.2f});
            float along = 0.6f * Wave(seconds, 9) + 0.4f * Wave(seconds, 13.7f, 1.3f);
            float across = 0.6f * Wave(seconds, 11, 0.7f) + 0.4f * Wave(seconds, 7.1f, 2.1f);
            return {envelope * along, envelope * across};
        }
        case ImpulseShape::Custom:
            return {CurveAt(curve, t), 0};
    }
    return {};
}

// Pruning changes the shared list, so asking about a later time drops impulses for every listener.
Vec2 CameraImpulseManager::OffsetAt(double time, int channelMask) {
    Prune(time);
    Vec2 sum;
    for (const CameraImpulse& i : Live()) {
        if (!(i.channel & channelMask)) continue;
        // Subtracts in double before narrowing, so a long-running clock does not cost precision.
        auto seconds = static_cast<float>(time - i.startTime);
        if (seconds < 0) continue;
        Vec2 s = Sample(i.shape, seconds / i.duration, seconds, i.curve);
        // The velocity turned a quarter to the left: (0, -1) gives (1, 0), so a downward shake
        // sways sideways.
        Vec2 across{-i.velocity.y, i.velocity.x};
        sum += i.velocity * s.x + across * s.y;
    }
    return sum;
}

int CameraImpulseManager::ActiveCount() {
    Prune(Now());
    return static_cast<int>(Live().size());
}

// Does not prune, so ended impulses may still be in it until OffsetAt or ActiveCount runs.
const std::vector<CameraImpulse>& CameraImpulseManager::Impulses() { return Live(); }

void CameraImpulseManager::ClearAll() { Live().clear(); }

// The strength takes the place of the source's force: 2 with the default velocity gives (0, -2,
// 0).
void CameraImpulseSource::GenerateImpulseWithForce(float strength) {
    GenerateImpulseWithVelocity(defaultVelocity * strength);
}

void CameraImpulseSource::GenerateImpulseWithVelocity(Vec3 velocity) {
    CameraImpulse i;
    i.startTime = CameraImpulseManager::Now();
    i.duration = duration;
    i.shape = shape;
    i.velocity = velocity.xy();
    // The impulse has its own copy of the curve, so editing the source does not alter a shake
    // under way.
    i.curve = customCurve;
    i.channel = channel;
    CameraImpulseManager::Add(std::move(i));
}

namespace {
constexpr std::array<std::string_view, 5> kShapeNames = {"Custom", "Recoil", "Bump", "Explosion", "Rumble"};
// The list is static and would otherwise carry shakes across a loop reset.
[[maybe_unused]] const bool resets = [] {
    Loop::AddResetHook([] { CameraImpulseManager::ClearAll(); });
    return true;
}();
}  // namespace

void from_json(const Json& j, ImpulseShape& s) { ReadEnum(j, s, kShapeNames, "impulse shape"); }

MIMIC_REGISTER(CameraImpulseSource) {
    type.field("shape", &CameraImpulseSource::shape)
        .field("duration", &CameraImpulseSource::duration)
        .field("force", &CameraImpulseSource::force)
        .field("defaultVelocity", &CameraImpulseSource::defaultVelocity)
        .field("customCurve", &CameraImpulseSource::customCurve)
        .field("channel", &CameraImpulseSource::channel)
        .method("GenerateImpulse", &CameraImpulseSource::GenerateImpulse)
        .method("GenerateImpulseWithForce", &CameraImpulseSource::GenerateImpulseWithForce);
}

MIMIC_REGISTER(CameraImpulseListener) {
    type.field("gain", &CameraImpulseListener::gain).field("channelMask", &CameraImpulseListener::channelMask);
}

}  // namespace engine
