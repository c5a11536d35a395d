/*
 * Keeps a texture that can be drawn into, creating its SDL target on first use. Gpu is the gate:
 * it follows the screen size, drops a target that belongs to another renderer or generation and
 * makes a new one when needed. ReadBack goes through it before copying the drawn pixels into
 * rgba().
 */
#include "engine/render/render_texture.h"

#include <SDL.h>

#include "engine/assets/asset_store.h"
#include "engine/assets/template.h"
#include "engine/render/backend.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height) : Texture(width, height) {}

RenderTexture::~RenderTexture() { ReleaseTarget(); }

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    return std::make_shared<RenderTexture>(width, height);
}

std::shared_ptr<RenderTexture> RenderTexture::Load(const std::string& path) {
    Json j = ReadDataJson(path);
    auto rt = Create(j.value("width", render::ScreenWidth()), j.value("height", render::ScreenHeight()));
    rt->path = path;
    // Only a file giving neither dimension follows the screen; with just a width of 320, the
    // height stays what the screen had at load.
    rt->setFollowsScreen(!j.contains("width") && !j.contains("height"));
    return rt;
}

void RenderTexture::ReleaseTarget() {
    // SDL frees a renderer's textures along with it, so a target from an earlier renderer is only
    // forgotten; destroying it would free it twice.
    if (target_ && targetGeneration_ == render::RendererGeneration() && targetOwner_ == render::Renderer())
        SDL_DestroyTexture(target_);
    target_ = nullptr;
    targetOwner_ = nullptr;
}

void RenderTexture::SetSize(int w, int h) {
    if (w == width() && h == height()) return;
    ReleaseTarget();
    Resize(w, h);
}

SDL_Texture* RenderTexture::Gpu(SDL_Renderer* renderer) {
    if (!renderer) return nullptr;
    // A size change releases the target, so a pointer from an earlier call may be stale.
    if (followsScreen_ && render::ScreenWidth() > 0 && render::ScreenHeight() > 0)
        SetSize(render::ScreenWidth(), render::ScreenHeight());
    if (target_ && (targetOwner_ != renderer || targetGeneration_ != render::RendererGeneration())) ReleaseTarget();
    if (!target_) {
        target_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width(), height());
        if (!target_) return nullptr;
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_BLEND);
        targetOwner_ = renderer;
        targetGeneration_ = render::RendererGeneration();
    }
    return target_;
}

bool RenderTexture::ReadBack(SDL_Renderer* renderer) {
    SDL_Texture* t = Gpu(renderer);
    if (!t) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, t);
    // ABGR8888 is R, G, B, A in memory on little-endian machines.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba().data(), width() * 4) == 0;
    // Restored even after a failed read, so drawing in progress continues into its own target.
    SDL_SetRenderTarget(renderer, previous);
    if (ok) Apply();
    return ok;
}

namespace {
[[maybe_unused]] const bool registered = [] {
    AssetStore::RegisterLoader<RenderTexture>(RenderTexture::Load);
    return true;
}();
}  // namespace

}  // namespace engine
