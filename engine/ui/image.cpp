/*
 * Draws an image as one quad, a partial quad, a fan, nine slices or a grid of tiles. Draw first
 * settles the colour, the source texels and the target rectangle, then picks a branch by type; a
 * branch whose conditions fail falls through to the plain stretched quad at the end. Source and
 * target parts are given as fractions from 0 to 1 with v upwards, so they don't depend on the
 * pixel size.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/registry.h"
#include "engine/ui/draw_util.h"
#include "engine/ui/sprite_border.h"

namespace engine::ui {
namespace {
// Point on the unit square's edge in the direction of `degrees` from its centre.
Vec2 EdgePoint(float degrees) {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    // Stretches the direction until its longer component is 0.5, which lands on the square's edge.
    // At 45 degrees both are 0.707, so k is 0.707 and the point is the corner (1, 1).
    float k = 0.5f / std::max(std::abs(c), std::abs(s));
    return {0.5f + c * k, 0.5f + s * k};
}

std::vector<Vec2> RadialFan(float amount, int origin, bool clockwise) {
    static const float starts[] = {-90, 0, 90, 180};  // bottom, right, top, left
    // The double modulo keeps negative origins in range: -1 becomes 3, left.
    float start = starts[((origin % 4) + 4) % 4];
    float sweep = 360.0f * Clamp01(amount) * (clockwise ? -1.0f : 1.0f);
    std::vector<Vec2> fan{{0.5f, 0.5f}};
    const float step = 5;  // every 45 degrees (the corners) is a sample
    int steps = static_cast<int>(std::floor(std::abs(sweep) / step));
    float dir = clockwise ? -1.0f : 1.0f;
    for (int i = 0; i <= steps; ++i) fan.push_back(EdgePoint(start + dir * step * static_cast<float>(i)));
    // Adds the exact end, which the 5 degree samples can miss: amount 0.26 sweeps 93.6 degrees,
    // but the last sample is at 90. When the sweep is a multiple of 5 this point only repeats the
    // last one.
    fan.push_back(EdgePoint(start + sweep));
    return fan;
}
}  // namespace

void Image::Draw(DrawContext& ctx, const ResolvedRect& r) {
    Color c = drawColor(ctx);
    if (c.a <= 0) return;
    QuadSource src;
    if (sprite && sprite->texture) {
        src.picture = sprite->texture.get();
        src.texels = sprite->rect;
        src.textureWidth = sprite->texture->width();
        src.textureHeight = sprite->texture->height();
    }
    QuadTarget dst{ctx.ToScreen(r.world()), r.scale.x < 0, r.scale.y < 0};
    if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 && dst.screen.width > 0 &&
        dst.screen.height > 0) {
        // Shrinks the axis that has room to spare and shares out the gap by the pivot. A square
        // sprite in 200 x 100 pixels becomes 100 wide, and a pivot of 0.5 moves it 50 to the
        // right.
        float want = sprite->rect.width / sprite->rect.height, have = dst.screen.width / dst.screen.height;
        if (have > want) {
            float w = dst.screen.height * want;
            dst.screen.x += (dst.screen.width - w) * r.pivot.x;
            dst.screen.width = w;
        } else {
            float h = dst.screen.width / want;
            // The pivot counts upwards but screen y downwards, hence 1 - pivot.y.
            dst.screen.y += (dst.screen.height - h) * (1 - r.pivot.y);
            dst.screen.height = h;
        }
    }
    const Material* m = material.get();

    if (type == ImageType::Filled) {
        // The field is public and can be loaded from data, so it may not have passed through
        // setFillAmount's clamp.
        float a = Clamp01(fillAmount);
        if (a <= 0) return;
        switch (fillMethod) {
            case FillMethod::Horizontal:
                if (fillOrigin == 1)
                    DrawPart(ctx, src, dst, 1 - a, 0, 1, 1, c, m);
                else
                    DrawPart(ctx, src, dst, 0, 0, a, 1, c, m);
                return;
            case FillMethod::Vertical:
                if (fillOrigin == 1)
                    DrawPart(ctx, src, dst, 0, 1 - a, 1, 1, c, m);
                else
                    DrawPart(ctx, src, dst, 0, 0, 1, a, c, m);
                return;
            default:
                // A full circle is the whole rectangle, so one quad replaces the fan.
                if (a >= 1)
                    DrawPart(ctx, src, dst, 0, 0, 1, 1, c, m);
                else
                    DrawFan(ctx, src, dst, RadialFan(a, fillOrigin, fillClockwise), c);
                return;
        }
    }

    if (type == ImageType::Sliced && sprite) {
        SliceBorder b = BorderOf(*sprite);
        if (!b.empty() && dst.screen.width > 0 && dst.screen.height > 0) {
            // Canvas units per texel: 50 pixels per unit and a multiplier of 1 give 2. Values of
            // zero or less fall back to defaults so nothing divides by zero.
            float unitsPerTexel = 100.0f / (sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f) /
                                  (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
            // Borders keep their size in the rectangle's own units, so they scale with it.
            float pxX = unitsPerTexel * ctx.scale * std::abs(r.scale.x), pxY = unitsPerTexel * ctx.scale * std::abs(r.scale.y);
            // Borders as fractions of the target: 10 texels at 2 pixels each in a width of 200
            // give 0.1.
            float l = b.left * pxX / dst.screen.width, rr = b.right * pxX / dst.screen.width;
            float bo = b.bottom * pxY / dst.screen.height, t = b.top * pxY / dst.screen.height;
            // Borders wider than the target shrink in proportion so they meet without overlapping:
            // 0.8 and 0.4 become about 0.67 and 0.33, leaving the middle empty.
            if (l + rr > 1) {
                float k = 1 / (l + rr);
                l *= k;
                rr *= k;
            }
            if (bo + t > 1) {
                float k = 1 / (bo + t);
                bo *= k;
                t *= k;
            }
            // Cut lines in the target; su and sv are the matching cuts in the sprite. Pairing them
            // by index keeps corners unstretched while the edges and the middle take up the rest.
            const float du[4] = {0, l, 1 - rr, 1}, dv[4] = {0, bo, 1 - t, 1};
            const float su[4] = {0, b.left / sprite->rect.width, 1 - b.right / sprite->rect.width, 1};
            const float sv[4] = {0, b.bottom / sprite->rect.height, 1 - b.top / sprite->rect.height, 1};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    DrawMapped(ctx, src, dst, {su[i], sv[j], su[i + 1], sv[j + 1]}, {du[i], dv[j], du[i + 1], dv[j + 1]}, c, m);
            return;
        }
    }
    if (type == ImageType::Tiled && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 && dst.screen.width > 0 &&
        dst.screen.height > 0) {
        // Repeats the sprite at its own size from the lower-left corner; edge tiles are cut.
        float unitsPerTexel = 100.0f / (sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f) /
                              (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
        // One tile as a fraction of the target: 64 pixels in 256 give 0.25, so four tiles fit
        // across.
        float tu = sprite->rect.width * unitsPerTexel * ctx.scale * std::abs(r.scale.x) / dst.screen.width;
        float tv = sprite->rect.height * unitsPerTexel * ctx.scale * std::abs(r.scale.y) / dst.screen.height;
        // Bounds the number of draws; tiny tiles fall through to one stretched quad.
        if (tu > 1e-3f && tv > 1e-3f && (1 / tu) * (1 / tv) < 20000) {
            // The small margin stops rounding in the repeated additions from adding a sliver of a
            // tile at the far edge.
            for (float v = 0; v < 1 - 1e-5f; v += tv)
                for (float u = 0; u < 1 - 1e-5f; u += tu) {
                    float u1 = std::min(1.0f, u + tu), v1 = std::min(1.0f, v + tv);
                    // A cut tile shows only the matching part of the sprite. With tu 0.4 the third
                    // tile spans 0.8 to 1, so it uses half the sprite's width.
                    DrawMapped(ctx, src, dst, {0, 0, (u1 - u) / tu, (v1 - v) / tv}, {u, v, u1, v1}, c, m);
                }
            return;
        }
    }
    // Reached by simple images, sliced ones without a border and tiled ones that can't be tiled.
    DrawPart(ctx, src, dst, 0, 0, 1, 1, c, m);
}

MIMIC_REGISTER(Image) {
    type.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .property("sprite", &Image::getSprite, &Image::setSprite);
}

}  // namespace engine::ui
