/*
 * Turns parts of a rectangle given in unit space into SDL draw calls. DrawPart forwards to
 * DrawMapped with the same part as source and target, and DrawFan handles shapes that are not
 * rectangles. Both place their points through ScreenPoint, which applies the target's mirroring
 * and turns v-up into screen y-down. The clip is applied just before drawing, once the early exits
 * have passed.
 */
#include "engine/ui/draw_util.h"

#include <SDL.h>

#include <cmath>

#include "engine/render/draw.h"

namespace engine::ui {
namespace {
// Clamps first, then rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
Uint8 Byte(float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); }

// With y = 100 and height = 50, v = 1 lands on 100 (the top) and v = 0 on 150; flipY swaps the
// two.
Vec2 ScreenPoint(const QuadTarget& dst, float u, float v) {
    float x = dst.flipX ? dst.screen.x + (1 - u) * dst.screen.width : dst.screen.x + u * dst.screen.width;
    float y = dst.flipY ? dst.screen.y + v * dst.screen.height : dst.screen.y + (1 - v) * dst.screen.height;
    return {x, y};
}
}  // namespace

void DrawPart(const DrawContext& ctx, const QuadSource& src, const QuadTarget& dst, float u0, float v0, float u1, float v1,
              Color color, const Material* material) {
    DrawMapped(ctx, src, dst, {u0, v0, u1, v1}, {u0, v0, u1, v1}, color, material);
}

void DrawMapped(const DrawContext& ctx, const QuadSource& src, const QuadTarget& dst, UnitRect from, UnitRect to,
                Color color, const Material* material) {
    if (!ctx.renderer || to.u1 <= to.u0 || to.v1 <= to.v0 || color.a <= 0) return;
    // Mirroring can swap the two corners, so the edges below are sorted with min and max. A shared
    // edge at 20.6 becomes 21 for both neighbours.
    Vec2 a = ScreenPoint(dst, to.u0, to.v1), b = ScreenPoint(dst, to.u1, to.v0);
    // Edges on whole pixels, so pieces that meet (tiles, slices) leave no seam between them.
    float x0 = std::round(std::min(a.x, b.x)), x1 = std::round(std::max(a.x, b.x));
    float y0 = std::round(std::min(a.y, b.y)), y1 = std::round(std::max(a.y, b.y));
    SDL_FRect target{x0, y0, x1 - x0, y1 - y0};
    if (target.w <= 0 || target.h <= 0) return;
    ctx.ApplyClip();
    if (!src.textured()) {
        render::FillRect({target.x, target.y, target.w, target.h}, color);
        return;
    }
    // Texel rows count from the top, so the part starts at its upper edge v1. On a region 64 high,
    // v from 0.25 to 0.5 starts 32 rows down and takes 16.
    Rect part{std::round(src.texels.x + from.u0 * src.texels.width), std::round(src.texels.y + (1 - from.v1) * src.texels.height),
              std::round((from.u1 - from.u0) * src.texels.width), std::round((from.v1 - from.v0) * src.texels.height)};
    if (part.width <= 0 || part.height <= 0) return;
    if (src.picture) {
        render::Quad q;
        q.source = part;
        q.dest = {target.x, target.y, target.w, target.h};
        // The target rectangle has lost its mirroring to the sorting above, so the flips are
        // passed on to mirror the picture itself.
        q.flipX = dst.flipX;
        q.flipY = dst.flipY;
        q.tint = color;
        q.material = material;
        render::DrawTexturedQuad(*src.picture, q);
        return;
    }
    SDL_Rect r{static_cast<int>(part.x), static_cast<int>(part.y), static_cast<int>(part.width), static_cast<int>(part.height)};
    // Modulation is state kept on the SDL texture, so it is set again for each draw.
    SDL_SetTextureColorMod(src.raw, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(src.raw, Byte(color.a));
    int flip = (dst.flipX ? SDL_FLIP_HORIZONTAL : 0) | (dst.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(ctx.renderer, src.raw, &r, &target, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void DrawFan(const DrawContext& ctx, const QuadSource& src, const QuadTarget& dst, const std::vector<Vec2>& fan, Color color) {
    if (!ctx.renderer || fan.size() < 3 || color.a <= 0) return;
    ctx.ApplyClip();
    SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    SDL_Texture* texture = src.picture ? src.picture->Gpu(ctx.renderer) : src.raw;
    std::vector<SDL_Vertex> verts;
    verts.reserve(fan.size());
    for (Vec2 p : fan) {
        Vec2 s = ScreenPoint(dst, p.x, p.y);
        SDL_FPoint tex{0, 0};
        // SDL_RenderGeometry wants texture coordinates as fractions of the whole texture, hence
        // the division by its size. They follow the unmirrored point, so a flipped target mirrors
        // the picture.
        if (texture)
            tex = {(src.texels.x + p.x * src.texels.width) / src.textureWidth,
                   (src.texels.y + (1 - p.y) * src.texels.height) / src.textureHeight};
        verts.push_back({{s.x, s.y}, c, tex});
    }
    std::vector<int> indices;
    // Four points give the triangles 0,1,2 and 0,2,3.
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        indices.push_back(0);
        indices.push_back(static_cast<int>(i));
        indices.push_back(static_cast<int>(i + 1));
    }
    if (texture) {
        // The tint is already in the vertices; this clears any modulation an earlier draw left on
        // the texture.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(ctx.renderer, texture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

}  // namespace engine::ui
