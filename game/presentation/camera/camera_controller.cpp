/*
 * Shakes go through one cached impulse source; without one on the object, a shake does nothing.
 */
#include "game/presentation/camera/camera_controller.h"

#include "engine/reflect/registry.h"

void CameraController::Awake() {
    SingletonMono::Awake();
    _impulseSource = GetComponent<engine::CameraImpulseSource>();
}

void CameraController::Shake(engine::ImpulseShape shape, float duration, float force) {
    engine::CameraImpulseSource* source = _impulseSource.get();
    if (!source) return;
    // Both settings stay on the source after the impulse, so each call writes them anew.
    source->shape = shape;
    source->duration = duration;
    source->GenerateImpulseWithForce(force);
}

MIMIC_REGISTER(CameraController) {
    type.method("ShakeShot", &CameraController::ShakeShot).method("ShakeLong", &CameraController::ShakeLong);
}
