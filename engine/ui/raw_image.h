#pragma once
// An interface picture of a whole texture (or a part of it by uvRect), such as a render texture
// that shows a camera's view. A render texture plugs in through `source`, which hands over the
// renderer's texture and its size each frame.
#include <functional>
#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};  // from the bottom-left, in 0..1 of the texture (set by code)
    std::function<SDL_Texture*(SDL_Renderer*, int& width, int& height)> source;

    void Draw(DrawContext& ctx, const ResolvedRect& r) override;
};

}  // namespace engine::ui
