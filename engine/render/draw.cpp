#include "engine/render/draw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "engine/render/backend.h"
#include "engine/render/render_texture.h"

namespace engine::render {
namespace {
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }
int Quantize(float v) { return static_cast<int>(std::lround(v * 256.0f)); }

using CacheKey = std::tuple<std::uint64_t, std::uint64_t, int, int, int, int, int, int, int, int>;

struct MaterialCache {
    std::map<CacheKey, std::shared_ptr<Texture>> pictures;
    std::map<std::uint64_t, std::shared_ptr<Texture>> scratch;  // per render texture, reused every frame
};
MaterialCache& Cache() {
    static MaterialCache c;
    return c;
}

// Runs the material's texel rule over a rectangle of the source into `out` (sized to the rectangle).
void RunTexelPass(const Texture& src, SDL_Rect r, const Material& m, Texture& out) {
    const auto& in = src.rgba();
    auto& px = out.rgba();
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            std::size_t si = (static_cast<std::size_t>(r.y + y) * src.width() + (r.x + x)) * 4;
            std::size_t di = (static_cast<std::size_t>(y) * r.w + x) * 4;
            Color c{in[si] / 255.0f, in[si + 1] / 255.0f, in[si + 2] / 255.0f, in[si + 3] / 255.0f};
            Vec2 uv{(x + 0.5f) / r.w, 1.0f - (y + 0.5f) / r.h};
            Color o = MaterialTexel(&m, c, uv, {x, r.h - 1 - y});
            px[di] = Byte(o.r);
            px[di + 1] = Byte(o.g);
            px[di + 2] = Byte(o.b);
            px[di + 3] = Byte(o.a);
        }
    out.Apply();
}

// The picture to draw for a material that needs the texel rule; the source becomes all of it.
Texture* TexelPass(Texture& texture, SDL_Rect& src, const Material& m) {
    MaterialCache& cache = Cache();
    if (auto* rt = dynamic_cast<RenderTexture*>(&texture)) {
        if (!rt->ReadBack(Renderer())) return nullptr;
        auto& out = cache.scratch[rt->serial()];
        if (!out || out->width() != src.w || out->height() != src.h) out = std::make_shared<Texture>(src.w, src.h);
        RunTexelPass(*rt, src, m, *out);
        src = {0, 0, src.w, src.h};
        return out.get();
    }
    CacheKey key{texture.serial(), texture.version(), src.x, src.y, src.w, src.h, static_cast<int>(m.kind),
                 Quantize(m.GetFloat("_Amount")), Quantize(m.GetFloat("_Spread")), Quantize(m.GetFloat("_Diff"))};
    auto it = cache.pictures.find(key);
    if (it == cache.pictures.end()) {
        if (cache.pictures.size() > 512) cache.pictures.clear();
        auto out = std::make_shared<Texture>(src.w, src.h);
        RunTexelPass(texture, src, m, *out);
        it = cache.pictures.emplace(key, std::move(out)).first;
    }
    src = {0, 0, src.w, src.h};
    return it->second.get();
}

SDL_Rect SourceRect(const Texture& t, const Rect& r) {
    if (r.width <= 0 || r.height <= 0) return {0, 0, t.width(), t.height()};
    SDL_Rect s{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
    s.x = std::clamp(s.x, 0, t.width() - 1);
    s.y = std::clamp(s.y, 0, t.height() - 1);
    s.w = std::clamp(s.w, 1, t.width() - s.x);
    s.h = std::clamp(s.h, 1, t.height() - s.y);
    return s;
}

// Whether every texel of the rectangle is opaque, so drawing it with full alpha can copy instead of
// blend (the same result: an opaque texel blended over anything is the texel). Kept per texture
// version and rectangle; a render texture has no texels here: it is opaque when its camera cleared
// it to an opaque colour.
bool Opaque(const Texture& t, const SDL_Rect& r) {
    if (auto* rt = dynamic_cast<const RenderTexture*>(&t)) return rt->opaque();
    using Key = std::tuple<std::uint64_t, std::uint64_t, int, int, int, int>;
    static std::map<Key, bool> known;
    const Key key{t.serial(), t.version(), r.x, r.y, r.w, r.h};
    if (auto it = known.find(key); it != known.end()) return it->second;
    const auto& px = t.rgba();
    bool opaque = px.size() >= static_cast<std::size_t>(t.width()) * t.height() * 4;
    for (int y = 0; opaque && y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            if (px[(static_cast<std::size_t>(r.y + y) * t.width() + (r.x + x)) * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    if (known.size() > 4096) known.clear();
    known.emplace(key, opaque);
    return opaque;
}

// The size of what is drawn into now: the bound render texture, or the window.
SDL_Rect TargetBounds(SDL_Renderer* renderer) {
    SDL_Rect b{0, 0, 0, 0};
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
        SDL_QueryTexture(target, nullptr, nullptr, &b.w, &b.h);
    else
        SDL_GetRendererOutputSize(renderer, &b.w, &b.h);
    return b;
}

// Cuts one axis of an axis-aligned quad to [lo, hi) and the source to the matching texels. The
// source edge is rounded outwards to whole texels and the destination follows it, so the texels
// that stay visible land where they would have.
bool ClipAxis(float& pos, float& size, int& srcPos, int& srcSize, float lo, float hi, bool flipped) {
    const float a = std::max(pos, lo), b = std::min(pos + size, hi);
    if (b <= a) return false;
    float u0 = (a - pos) / size, u1 = (b - pos) / size;
    if (flipped) std::tie(u0, u1) = std::make_pair(1.0f - u1, 1.0f - u0);
    const int s0 = static_cast<int>(std::floor(u0 * static_cast<float>(srcSize)));
    const int s1 = std::min(srcSize, static_cast<int>(std::ceil(u1 * static_cast<float>(srcSize))));
    const float texel = size / static_cast<float>(srcSize);
    pos = flipped ? pos + size - static_cast<float>(s1) * texel : pos + static_cast<float>(s0) * texel;
    size = static_cast<float>(s1 - s0) * texel;
    srcPos += s0;
    srcSize = s1 - s0;
    return srcSize > 0;
}

// The software renderer scales a whole quad into a scratch picture before it clips, so a quad much
// larger than the target (a level-wide floor, fog or backdrop) would cost its full size every
// frame. Such a quad is cut to the visible part first. False when none of it is visible.
bool ClipLargeQuad(SDL_Renderer* renderer, SDL_FRect& dst, SDL_Rect& src, bool flipX, bool flipY) {
    const SDL_Rect b = TargetBounds(renderer);
    if (b.w <= 0 || b.h <= 0 || dst.w <= 0 || dst.h <= 0) return true;
    if (dst.w <= 2.0f * static_cast<float>(b.w) && dst.h <= 2.0f * static_cast<float>(b.h)) return true;
    return ClipAxis(dst.x, dst.w, src.x, src.w, 0.0f, static_cast<float>(b.w), flipX) &&
           ClipAxis(dst.y, dst.h, src.y, src.h, 0.0f, static_cast<float>(b.h), flipY);
}
// A large upright quad of a picture whose texels are mostly fully clear or fully opaque (fog, masks,
// floors) is drawn by runs of texels along each row: clear runs are skipped, opaque runs copied,
// and only the rest blended. The runs meet on whole target pixels at the texel edges.
bool DrawByRuns(SDL_Renderer* renderer, SDL_Texture* gpu, const Texture& t, const SDL_Rect& src, const SDL_FRect& dst) {
    const auto& px = t.rgba();
    if (px.size() < static_cast<std::size_t>(t.width()) * t.height() * 4) return false;
    const float tw = dst.w / static_cast<float>(src.w), th = dst.h / static_cast<float>(src.h);
    auto edgeX = [&](int i) { return std::round(dst.x + static_cast<float>(i) * tw); };
    auto edgeY = [&](int j) { return std::round(dst.y + static_cast<float>(j) * th); };
    auto kind = [&](int x, int y) {
        const std::uint8_t a = px[(static_cast<std::size_t>(src.y + y) * t.width() + (src.x + x)) * 4 + 3];
        return a == 0 ? 0 : a == 255 ? 2 : 1;
    };
    for (int y = 0; y < src.h; ++y) {
        const float y0 = edgeY(y), y1 = edgeY(y + 1);
        if (y1 <= y0) continue;
        for (int x = 0; x < src.w;) {
            const int k = kind(x, y);
            int end = x + 1;
            while (end < src.w && kind(end, y) == k) ++end;
            if (k != 0) {
                const float x0 = edgeX(x), x1 = edgeX(end);
                if (x1 > x0) {
                    SDL_Rect s{src.x + x, src.y + y, end - x, 1};
                    SDL_FRect d{x0, y0, x1 - x0, y1 - y0};
                    SDL_SetTextureBlendMode(gpu, k == 2 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_RenderCopyF(renderer, gpu, &s, &d);
                }
            }
            x = end;
        }
    }
    SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
    return true;
}
}  // namespace

void DrawTexturedQuad(Texture& texture, const Quad& q) {
    SDL_Renderer* renderer = Renderer();
    if (!renderer || q.dest.width == 0 || q.dest.height == 0) return;
    SDL_Rect src = SourceRect(texture, q.source);
    Texture* picture = &texture;
    if (NeedsTexelPass(q.material)) picture = TexelPass(texture, src, *q.material);
    if (!picture) return;
    SDL_Texture* gpu = picture->Gpu(renderer);
    if (!gpu) return;
    Color tint = q.tint;
    if (q.material) tint = {tint.r * q.material->color.r, tint.g * q.material->color.g, tint.b * q.material->color.b,
                            tint.a * q.material->color.a};
    if (tint.a <= 0) return;
    SDL_FRect dst{q.dest.x, q.dest.y, q.dest.width, q.dest.height};
    if (q.rotation == 0 && !ClipLargeQuad(renderer, dst, src, q.flipX, q.flipY)) return;
    SDL_SetTextureColorMod(gpu, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(gpu, Byte(tint.a));
    const bool copy = Byte(tint.a) == 255 && Opaque(*picture, src);
    if (copy) SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_NONE);
    int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    const SDL_Rect bounds = TargetBounds(renderer);
    const bool large = dst.w * dst.h >= 0.25f * static_cast<float>(bounds.w) * static_cast<float>(bounds.h);
    const bool coarse = dst.w >= 4.0f * static_cast<float>(src.w) && dst.h >= 4.0f * static_cast<float>(src.h);
    if (q.rotation == 0 && !flip && !copy && large && coarse && !dynamic_cast<RenderTexture*>(picture) &&
        DrawByRuns(renderer, gpu, *picture, src, dst)) {
        // drawn
    } else if (q.rotation == 0) {
        SDL_RenderCopyExF(renderer, gpu, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    } else {
        SDL_FPoint centre{q.pivot.x * dst.w, q.pivot.y * dst.h};
        SDL_RenderCopyExF(renderer, gpu, &src, &dst, -q.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
    }
    if (copy) SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(gpu, 255, 255, 255);
    SDL_SetTextureAlphaMod(gpu, 255);
}

void DrawSpriteQuad(const Sprite& sprite, Quad quad) {
    if (!sprite.texture) return;
    quad.source = sprite.rect;
    DrawTexturedQuad(*sprite.texture, quad);
}

void FillRect(const Rect& dest, Color c) {
    SDL_Renderer* renderer = Renderer();
    if (!renderer || c.a <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_FRect r{dest.x, dest.y, dest.width, dest.height};
    SDL_RenderFillRectF(renderer, &r);
}

void DrawTriangles(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
    SDL_Renderer* renderer = Renderer();
    if (!renderer || vertices.empty() || indices.empty()) return;
    Texture& t = texture ? *texture : WhiteTexture();
    SDL_Texture* gpu = t.Gpu(renderer);
    if (!gpu) return;
    std::vector<SDL_Vertex> v(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& s = vertices[i];
        v[i].position = {s.position.x, s.position.y};
        v[i].color = {Byte(s.color.r), Byte(s.color.g), Byte(s.color.b), Byte(s.color.a)};
        v[i].tex_coord = {s.uv.x, s.uv.y};
    }
    SDL_RenderGeometry(renderer, gpu, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

Texture& WhiteTexture() {
    static Texture white(1, 1);
    [[maybe_unused]] static const bool filled = [] {
        white.SetPixel(0, 0, Color::White());
        white.Apply();
        return true;
    }();
    return white;
}

int MaterialCacheSize() { return static_cast<int>(Cache().pictures.size()); }
void ClearMaterialCache() {
    Cache().pictures.clear();
    Cache().scratch.clear();
}

}  // namespace engine::render
