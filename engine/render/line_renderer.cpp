/*
 * Turns a list of points into quads whose width and colour are interpolated by distance along the
 * line, then hands them to DrawTriangles as one batch. WorldPoints feeds both Draw and
 * WorldBounds, so the local-to-world step and the closing point of a loop are the same for both.
 * Draw first measures the running length, then makes one quad per segment, or with a sprite one
 * per stretch of a repeated copy, until the quad cap is reached.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/render/draw.h"

namespace engine {
namespace {
Color LerpColor(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)] : Vec3{};
}

std::vector<Vec2> LineRenderer::WorldPoints() const {
    std::vector<Vec2> pts;
    for (const Vec3& p : positions) pts.push_back(useWorldSpace ? p.xy() : gameObject()->TransformPoint(p).xy());
    // Repeating the first point closes the outline, so 4 points give 4 segments. With only two
    // points the closing segment would run back over the first one.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    return pts;
}

bool LineRenderer::WorldBounds(Vec2& min, Vec2& max) const {
    std::vector<Vec2> pts = WorldPoints();
    if (pts.empty()) return false;
    // The margin is the full larger width, although a quad reaches only half its width to either
    // side: a line of width 0.2 from x 0 to 3 reports -0.2 to 3.2.
    float w = std::max(startWidth, endWidth) * widthMultiplier;
    min = max = pts.front();
    for (Vec2 p : pts) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    min -= Vec2{w, w};
    max += Vec2{w, w};
    return true;
}

void LineRenderer::Draw(const WorldView& view) {
    std::vector<Vec2> pts = WorldPoints();
    if (pts.size() < 2) return;
    std::vector<float> along(pts.size(), 0);
    // Running length at each point: (0,0), (3,0), (3,4) give 0, 3, 7. Width and colour divide by
    // the last value, so a line whose points all coincide is left out below.
    for (std::size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
    float total = along.back();
    if (total <= 0) return;
    auto widthAt = [&](float d) { return Lerp(startWidth, endWidth, d / total) * widthMultiplier; };
    auto colourAt = [&](float d) { return LerpColor(startColor, endColor, d / total); };

    std::vector<render::Vertex> v;
    std::vector<int> idx;
    drawnQuads_ = 0;
    // Asked before each quad is added. The count restarts with every draw while warnedCap_ stays
    // set, so a line over the cap does not log every frame.
    auto full = [&] {
        if (drawnQuads_ < kMaxQuads) return false;
        if (!warnedCap_) {
            warnedCap_ = true;
            Log::Warning("LineRenderer " + gameObject()->path() + ": more than " + std::to_string(kMaxQuads) +
                         " quads; the rest of the line is not drawn");
        }
        return true;
    };
    auto quad = [&](Vec2 a, Vec2 b, float da, float db, float u0, float u1, float vTop, float vBottom) {
        Vec2 dir = (b - a).normalized();
        // The direction turned a quarter turn; half the width goes to each side of the centre
        // line, with the sprite's top edge on this side.
        Vec2 n{-dir.y, dir.x};
        float wa = widthAt(da) * 0.5f, wb = widthAt(db) * 0.5f;
        int base = static_cast<int>(v.size());
        v.push_back({view.WorldToPixel(a + n * wa), colourAt(da), {u0, vTop}});
        v.push_back({view.WorldToPixel(b + n * wb), colourAt(db), {u1, vTop}});
        v.push_back({view.WorldToPixel(b - n * wb), colourAt(db), {u1, vBottom}});
        v.push_back({view.WorldToPixel(a - n * wa), colourAt(da), {u0, vBottom}});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
        ++drawnQuads_;
    };

    Texture* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    if (!tex) {
        // A segment of zero length has no direction to build a normal from, so it is skipped.
        for (std::size_t i = 0; i + 1 < pts.size() && !full(); ++i)
            if (along[i + 1] > along[i]) quad(pts[i], pts[i + 1], along[i], along[i + 1], 0, 1, 0, 1);
        render::DrawTriangles(nullptr, v, idx);
        return;
    }
    // The sprite's rectangle in texture coordinates, repeated every (its aspect x width) along.
    const Rect& r = sprite->rect;
    float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    float u0 = r.x / tw, u1 = (r.x + r.width) / tw, vTop = r.y / th, vBottom = (r.y + r.height) / th;
    float aspect = r.height > 0 ? r.width / r.height : 1;
    for (std::size_t i = 0; i + 1 < pts.size() && !full(); ++i) {
        float d = along[i];
        while (d < along[i + 1] - 1e-5f && !full()) {
            // The lower limit keeps fmod and the divisions below away from zero where the width
            // tapers to nothing. The phase is measured from the start of the line, so the pattern
            // carries on across corners. With repeat 1 and d 2.25 the phase is 0.25, the quad ends
            // at 3 if the segment reaches that far, and it shows the last three quarters of the
            // sprite.
            float repeat = std::max(1e-3f, widthAt(d) * aspect);
            float phase = std::fmod(d, repeat);
            float end = std::min(along[i + 1], d + (repeat - phase));
            // With a tapering width the repeat changes along the line, and the step to the next
            // copy can round away to nothing: start a whole copy here instead. Far along a long
            // line even that may be lost in float, so the segment's end is taken.
            if (!(end > d + repeat * 1e-3f)) {
                phase = 0;
                end = std::min(along[i + 1], d + repeat);
            }
            if (!(end > d)) end = along[i + 1];
            float ta = (d - along[i]) / (along[i + 1] - along[i]), tb = (end - along[i]) / (along[i + 1] - along[i]);
            quad(Vec2::Lerp(pts[i], pts[i + 1], ta), Vec2::Lerp(pts[i], pts[i + 1], tb), d, end,
                 Lerp(u0, u1, phase / repeat), Lerp(u0, u1, (phase + end - d) / repeat), vTop, vBottom);
            d = end;
        }
    }
    render::DrawTriangles(tex, v, idx);
}

MIMIC_REGISTER(LineRenderer) {
    type.base<Renderer>()
        .field("positions", &LineRenderer::positions)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("loop", &LineRenderer::loop)
        .field("sprite", &LineRenderer::sprite)
        .field("widthMultiplier", &LineRenderer::widthMultiplier);
}

}  // namespace engine
