#pragma once
// Device set-up: the target frame rate, and the main render texture's width on request.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/render_texture.h"

class DeviceInit : public engine::Component {
public:
    int rate = 60;
    std::shared_ptr<engine::RenderTexture> mainRT;

    // The main render texture takes the screen's width in pixels (nothing without one).
    void SetFullScreen();

    void Start() override;
};
