#pragma once
// An interface picture of a whole texture (or a part of it by uvRect), such as the render texture
// a camera draws into (data: "renderTexture": "rendertextures/Map.json"; code may set `texture`
// to a RenderTexture as well). `source` can hand over any other renderer texture each frame.
#include <functional>
#include <memory>

#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    std::shared_ptr<RenderTexture> renderTexture;  // shown instead of `texture` when set

    std::shared_ptr<Texture> getTexture() const { return renderTexture ? renderTexture : texture; }
    void setTexture(std::shared_ptr<Texture> t) {
        renderTexture.reset();
        texture = std::move(t);
    }
    Rect uvRect{0, 0, 1, 1};  // from the bottom-left, in 0..1 of the texture (set by code)
    std::function<SDL_Texture*(SDL_Renderer*, int& width, int& height)> source;

    void Draw(DrawContext& ctx, const ResolvedRect& r) override;
};

}  // namespace engine::ui
