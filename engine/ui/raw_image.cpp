/*
 * Draws one texture, or the part of it that uvRect selects, as a quad over the object's rectangle,
 * mirrored on an axis whose scale is negative.
 */
#include "engine/ui/raw_image.h"

#include "engine/reflect/registry.h"
#include "engine/ui/draw_util.h"

namespace engine::ui {

void RawImage::Draw(DrawContext& ctx, const ResolvedRect& r) {
    Color c = drawColor(ctx);
    if (c.a <= 0) return;
    QuadSource src;
    int w = 0, h = 0;
    Texture* shown = renderTexture ? renderTexture.get() : texture.get();
    // The callback wins over both textures and has to fill in the size, since a width or height
    // left at 0 draws nothing.
    if (source) {
        src.raw = source(ctx.renderer, w, h);
    } else if (shown) {
        src.picture = shown;
        w = shown->width();
        h = shown->height();
    }
    if (!src.textured() || w <= 0 || h <= 0) return;
    src.textureWidth = w;
    src.textureHeight = h;
    // uvRect counts from the bottom but texels from the top: y 0 and height 0.25 of a texture 100
    // high start at row 75.
    src.texels = {uvRect.x * w, (1 - uvRect.y - uvRect.height) * h, uvRect.width * w, uvRect.height * h};
    QuadTarget dst{ctx.ToScreen(r.world()), r.scale.x < 0, r.scale.y < 0};
    DrawPart(ctx, src, dst, 0, 0, 1, 1, c, material.get());
}

MIMIC_REGISTER(RawImage) {
    type.base<Graphic>()
        .field("texture", &RawImage::texture)
        .field("renderTexture", &RawImage::renderTexture)
        .property("texture", &RawImage::getTexture, &RawImage::setTexture);
}

}  // namespace engine::ui
