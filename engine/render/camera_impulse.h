#pragma once
// Camera shake by impulses. An impulse source fires one impulse per GenerateImpulse call: a
// displacement signal of its shape, lasting its duration, along its default velocity scaled by the
// force. Every live impulse is kept by the impulse manager until its time is over; a listener on
// a camera object moves the camera's view by the sum of the live impulses (the object's own
// position is left alone, so follow components and shakes do not fight).
// Shapes, each a displacement over the impulse's life:
//   Recoil     a sharp kick that eases back;      Bump     one smooth push out and back;
//   Explosion  a violent decaying jolt, both axes; Rumble  a steady tremor that fades in and out;
//   Custom     the source's customCurve (samples over the life, linearly joined).
// Impulses run on the real clock by default, so a shake neither freezes nor slows while a panel
// stops game time or a won fight plays slow motion.
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/json.h"

namespace engine {

enum class ImpulseShape { Custom, Recoil, Bump, Explosion, Rumble };

struct CameraImpulse {
    double startTime = 0;
    float duration = 0.2f;
    ImpulseShape shape = ImpulseShape::Bump;
    Vec2 velocity{0, -1};  // direction times strength
    std::vector<float> curve;
    int channel = 1;
};

class CameraImpulseManager {
public:
    static inline bool ignoreTimeScale = true;
    static double Now();
    static void Add(CameraImpulse impulse);
    // Sum of the live impulses on the channels in the mask; ended ones are dropped.
    static Vec2 OffsetAt(double time, int channelMask = -1);
    static Vec2 CurrentOffset(int channelMask = -1) { return OffsetAt(Now(), channelMask); }
    static int ActiveCount();
    static const std::vector<CameraImpulse>& Impulses();
    // Drops every pending impulse (an exit does this before it changes the scene).
    static void ClearAll();
    // The shape's displacement at `t` (0..1 of its life) after `seconds`: along the velocity (x)
    // and across it (y), at most about 1 in size.
    static Vec2 Sample(ImpulseShape shape, float t, float seconds, const std::vector<float>& curve = {});
};

class CameraImpulseSource : public Component {
public:
    ImpulseShape shape = ImpulseShape::Bump;
    float duration = 0.2f;  // seconds
    float force = 1;        // strength of GenerateImpulse()
    Vec3 defaultVelocity{0, -1, 0};
    std::vector<float> customCurve;
    int channel = 1;

    void GenerateImpulse() { GenerateImpulseWithForce(force); }
    void GenerateImpulseWithForce(float strength);
    void GenerateImpulseWithVelocity(Vec3 velocity);
    static void ClearAll() { CameraImpulseManager::ClearAll(); }
};

class CameraImpulseListener : public Component {
public:
    float gain = 1;
    int channelMask = -1;
    Vec2 CurrentOffset() const { return CameraImpulseManager::CurrentOffset(channelMask) * gain; }
};

void from_json(const Json& j, ImpulseShape& s);

}  // namespace engine
