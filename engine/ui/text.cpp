/*
 * Measures and draws a label by converting between canvas units and pixels. Draw has the block
 * rendered at its final pixel size, converts the result back to canvas units to align it, then
 * places it on whole pixels. The preferred sizes scale the same way through Fonts::Measure and
 * divide the scale out again.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/reflect/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_util.h"
#include "engine/ui/font_cache.h"

namespace engine::ui {

// Column and row come from the anchor's number, so the order of TextAnchor matters. LowerRight is
// 8, giving column 2 and row 2: a block 40 wide in an area 100 wide moves 60 to the right and sits
// on the lower edge.
Rect AlignBlock(const Rect& area, Vec2 block, TextAnchor anchor) {
    int a = static_cast<int>(anchor);
    int col = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
    float x = area.x + (area.width - block.x) * (col * 0.5f);
    float y = area.y + (area.height - block.y) * (1.0f - row * 0.5f);
    return {x, y, block.x, block.y};
}

namespace {
// Never below one pixel, however small the scale.
int PixelSize(int fontSize, float scale) { return std::max(1, static_cast<int>(std::lround(fontSize * scale))); }
}  // namespace

float Text::preferredWidth() {
    ResolvedRect r = RectTransform::Resolve(gameObject());
    float s = r.canvas ? r.canvas->scale() : 1.0f;
    return Fonts::Measure(text, PixelSize(fontSize, s), 0).x / s;
}

float Text::preferredHeight() {
    ResolvedRect r = RectTransform::Resolve(gameObject());
    float s = r.canvas ? r.canvas->scale() : 1.0f;
    int wrapPx = wrap ? static_cast<int>(r.size.x * s) : 0;
    return Fonts::Measure(text, PixelSize(fontSize, s), wrapPx).y / s;
}

void Text::Draw(DrawContext& ctx, const ResolvedRect& r) {
    Color c = drawColor(ctx);
    if (c.a <= 0 || text.empty()) return;
    float s = ctx.scale * std::abs(r.scale.y);
    Rect area = r.world();
    // A width of 0 stands for no wrapping, so a very narrow rectangle is held at 1.
    int wrapPx = wrap ? std::max(1, static_cast<int>(area.width * ctx.scale)) : 0;
    int align = static_cast<int>(alignment) % 3;
    Fonts::Rendered out = Fonts::Render(ctx.renderer, text, PixelSize(fontSize, s), wrapPx, align);
    if (!out.texture) return;
    Vec2 block{out.width / ctx.scale, out.height / ctx.scale};
    Rect placed = AlignBlock(area, block, alignment);
    QuadSource src{nullptr, out.texture, {0, 0, float(out.width), float(out.height)}, out.width, out.height};
    QuadTarget dst{ctx.ToScreen(placed), false, false};
    // Snap to whole pixels so glyphs stay sharp.
    dst.screen.x = std::round(dst.screen.x);
    dst.screen.y = std::round(dst.screen.y);
    // The size is taken from the texture, not from the placed rectangle, so it is drawn texel for
    // pixel without resampling.
    dst.screen.width = static_cast<float>(out.width);
    dst.screen.height = static_cast<float>(out.height);
    DrawPart(ctx, src, dst, 0, 0, 1, 1, c);
}

MIMIC_REGISTER(Text) {
    type.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .property("text", &Text::getText, &Text::setText);
}

}  // namespace engine::ui
