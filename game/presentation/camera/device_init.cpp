/*
 * Start applies the frame rate once; SetFullScreen writes only the texture's width and is not
 * called by Start.
 */
#include "game/presentation/camera/device_init.h"

#include "engine/reflect/registry.h"
#include "engine/render/backend.h"

void DeviceInit::Start() { engine::render::SetTargetFrameRate(rate); }

void DeviceInit::SetFullScreen() {
    if (mainRT) mainRT->setWidth(engine::render::ScreenWidth());
}

MIMIC_REGISTER(DeviceInit) {
    type.field("rate", &DeviceInit::rate)
        .field("mainRT", &DeviceInit::mainRT)
        .method("SetFullScreen", &DeviceInit::SetFullScreen);
}
