/*
 * Awake caches the camera on the same object, and Show, run from Start when startRun is set or
 * called by name through the registry, uses it.
 */
#include "game/presentation/camera/camera_bind_rt.h"

#include "engine/reflect/registry.h"

void CameraBindRT::Awake() { _camera = GetComponent<engine::Camera>(); }

void CameraBindRT::Start() {
    if (startRun) Show();
}

void CameraBindRT::Show() {
    // Image and camera are handled independently, so either may be absent.
    if (engine::Component* image = screenRenderer.get()) image->gameObject()->SetActive(true);
    if (engine::Camera* camera = _camera.get()) camera->SetTargetTexture(outputRT);
}

MIMIC_REGISTER(CameraBindRT) {
    type.field("outputRT", &CameraBindRT::outputRT)
        .field("screenRenderer", &CameraBindRT::screenRenderer)
        .field("startRun", &CameraBindRT::startRun)
        .method("Show", &CameraBindRT::Show);
}
