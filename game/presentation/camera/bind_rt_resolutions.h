#pragma once
// Sizes the screen image's interface rectangle to its texture's pixels (one interface unit per
// texel), once, when created. The image is reached by name through the registry: its property
// "texture" (a texture or render texture). The rectangle is the object's ui::RectTransform (sized
// whatever its anchors), else any component with float properties "width" and "height".
#include <memory>

#include "engine/core/component.h"
#include "engine/render/texture.h"

class BindRTResolutions : public engine::Component {
public:
    engine::Ref<engine::Component> _rectTransform;
    engine::Ref<engine::Component> _rawImage;
    std::shared_ptr<engine::Texture> _render;

    void Awake() override;
};
