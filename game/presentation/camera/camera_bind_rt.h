#pragma once
// Binds the game camera to the render texture that a full-screen interface image shows.
// `screenRenderer` is that image (any component: only its object is switched on here).
#include <memory>

#include "engine/core/component.h"
#include "engine/render/camera.h"

class CameraBindRT : public engine::Component {
public:
    std::shared_ptr<engine::RenderTexture> outputRT;
    engine::Ref<engine::Component> screenRenderer;
    bool startRun = false;
    engine::Ref<engine::Camera> _camera;

    // Shows the screen image, then has the camera draw into outputRT. One-way.
    void Show();

    void Awake() override;
    void Start() override;
};
