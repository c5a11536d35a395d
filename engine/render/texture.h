#pragma once
// Textures: pixels kept in memory (so code can make and change them at run time) and uploaded to
// the renderer when drawn. SetPixel and GetPixel use a bottom-left origin, like world cells.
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
    ~Texture();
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
    void Apply() { dirty_ = true; }
    // RGBA bytes, rows from the top.
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    std::vector<std::uint8_t>& rgba() { return rgba_; }
    std::string path;

    // The renderer's copy, uploaded when the pixels changed.
    SDL_Texture* Gpu(SDL_Renderer* renderer);

private:
    int width_, height_;
    std::vector<std::uint8_t> rgba_;
    SDL_Texture* gpu_ = nullptr;
    SDL_Renderer* gpuOwner_ = nullptr;
    bool dirty_ = true;
};

}  // namespace engine
