#pragma once
// Textures: pixels kept in memory (so code can make and change them at run time) and uploaded to
// the renderer when drawn. SetPixel and GetPixel use a bottom-left origin, like world cells.
// A render texture (render_texture.h) is a texture whose pixels live in the renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture {
public:
    Texture(int width, int height);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Reads a PNG under the data folder; throws naming the file when it cannot.
    static std::shared_ptr<Texture> LoadPng(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    void Fill(Color c);
    // Marks the pixels for upload before the next draw.
    void Apply() {
        dirty_ = true;
        ++version_;
    }
    // Changes on every Apply: caches of pictures derived from the pixels compare it.
    std::uint64_t version() const { return version_; }
    // Unique for the life of the process (addresses are reused, serials are not).
    std::uint64_t serial() const { return serial_; }
    // RGBA bytes, rows from the top.
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    std::vector<std::uint8_t>& rgba() { return rgba_; }
    std::string path;

    // The renderer's copy, uploaded when the pixels changed.
    virtual SDL_Texture* Gpu(SDL_Renderer* renderer);

protected:
    // Changes the size; the pixels become transparent and the renderer's copy is remade.
    void Resize(int width, int height);
    void ReleaseGpu();

private:
    int width_, height_;
    std::uint64_t serial_;
    std::uint64_t version_ = 0;
    std::vector<std::uint8_t> rgba_;
    SDL_Texture* gpu_ = nullptr;
    SDL_Renderer* gpuOwner_ = nullptr;
    std::uint64_t gpuGeneration_ = 0;  // the renderer's life it was made in
    bool dirty_ = true;
};

}  // namespace engine
