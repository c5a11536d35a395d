#pragma once
// The scene's camera shakes, through the camera impulse source on its own object. The listener
// on the camera and the impulse's direction are scene data.
#include "engine/render/camera_impulse.h"
#include "game/framework/singleton_mono.h"

class CameraController : public BaseTool::SingletonMono<CameraController> {
public:
    engine::Ref<engine::CameraImpulseSource> _impulseSource;

    // Sets the source's shape and duration (seconds), then fires one impulse of strength `force`.
    void Shake(engine::ImpulseShape shape, float duration, float force);
    // A short recoil: the hit shake.
    void ShakeShot() { Shake(engine::ImpulseShape::Recoil, 0.1f, 0.3f); }
    // A long rumble.
    void ShakeLong(float duration) { Shake(engine::ImpulseShape::Rumble, duration, 0.1f); }

    void Awake() override;
};
