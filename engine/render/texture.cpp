/*
 * Holds an RGBA byte array in memory and makes an SDL texture from it on demand. Pixel writes
 * touch only the array; Apply marks it changed, and the next Gpu call uploads it whole. The SDL
 * texture is tied to the renderer, and the renderer generation, it was made in, and is remade when
 * either differs.
 */
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/file_read.h"
#include "engine/core/paths.h"
#include "engine/render/backend.h"

namespace engine {

namespace {
std::uint64_t NextSerial() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

// Sizes below 1 become 1, which GetPixel's clamping needs. The array can be sized from width_ and
// height_ because they are declared, and so initialised, before it.
Texture::Texture(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      serial_(NextSerial()),
      rgba_(static_cast<std::size_t>(width_ * height_) * 4, 0) {}

Texture::~Texture() { ReleaseGpu(); }

void Texture::ReleaseGpu() {
    // A renderer that was shut down took its textures with it: only a live one's are destroyed.
    if (gpu_ && gpuGeneration_ == render::RendererGeneration() && gpuOwner_ == render::Renderer())
        SDL_DestroyTexture(gpu_);
    gpu_ = nullptr;
    gpuOwner_ = nullptr;
}

// The old SDL texture has the old size, so it is released and the next Gpu call creates another.
// The serial stays; Apply raises the version.
void Texture::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    rgba_.assign(static_cast<std::size_t>(width_ * height_) * 4, 0);
    ReleaseGpu();
    Apply();
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
    std::string full = (Paths::DataDir() / path).string();
    if (auto problem = CheckReadableFile(full, FileKind::Media))
        throw std::runtime_error("cannot read image " + full + ": " + *problem);
    SDL_Surface* loaded = IMG_Load(full.c_str());
    if (!loaded) throw std::runtime_error("cannot read image " + path + ": " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
    SDL_FreeSurface(loaded);
    if (!rgba) throw std::runtime_error("cannot convert image " + path);
    auto t = std::make_shared<Texture>(rgba->w, rgba->h);
    t->path = path;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // SDL may pad rows, so the source advances by pitch while the destination is packed at
        // four bytes per texel.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + rgba->w * 4, t->rgba_.begin() + static_cast<std::ptrdiff_t>(y * rgba->w * 4));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return t;
}

// Outside coordinates are ignored here, whereas GetPixel clamps them to the nearest edge.
void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Rows are stored from the top but y counts from the bottom: in an 8 by 4 texture, (2, 0) is
    // in row 3, at byte (3 * 8 + 2) * 4 = 104.
    std::size_t i = (static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4;
    // Adding 0.5 rounds to nearest: 0.5 becomes 128, which reads back as about 0.502.
    auto byte = [](float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
    rgba_[i] = byte(c.r);
    rgba_[i + 1] = byte(c.g);
    rgba_[i + 2] = byte(c.b);
    rgba_[i + 3] = byte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    std::size_t i = (static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4;
    return {rgba_[i] / 255.0f, rgba_[i + 1] / 255.0f, rgba_[i + 2] / 255.0f, rgba_[i + 3] / 255.0f};
}

void Texture::Fill(Color c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

SDL_Texture* Texture::Gpu(SDL_Renderer* renderer) {
    if (!renderer) return nullptr;
    // The generation is compared as well as the pointer, since a new renderer may get the address
    // of an old one.
    if (gpu_ && (gpuOwner_ != renderer || gpuGeneration_ != render::RendererGeneration())) ReleaseGpu();
    if (!gpu_) {
        gpu_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width_, height_);
        if (!gpu_) return nullptr;
        SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
        gpuOwner_ = renderer;
        gpuGeneration_ = render::RendererGeneration();
        // A new SDL texture holds none of our pixels yet, so it needs an upload even if Apply was
        // not called.
        dirty_ = true;
    }
    if (dirty_) {
        SDL_UpdateTexture(gpu_, nullptr, rgba_.data(), width_ * 4);
        dirty_ = false;
    }
    return gpu_;
}

}  // namespace engine
