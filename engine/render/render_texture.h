#pragma once
// A texture that a camera draws into; an interface raw image shows it like any texture.
//   rendertextures/<name>.json: {"width": 960, "height": 540}
// A file that gives no size ({}) makes a texture that follows the screen: it takes the screen's
// size each time it is drawn into, so a picture shown full-screen stays one texel per pixel
// through resizes and fullscreen.
// Loaded ones are shared, so the camera's target and the image that shows it are one texture.
// Its pixels live in the renderer; ReadBack copies them into the texture's memory when code (or
// a material's texel rule) needs them.
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture() override;

    static std::shared_ptr<RenderTexture> Create(int width, int height);
    static std::shared_ptr<RenderTexture> Load(const std::string& path);

    // Sizes are in pixels; a change remakes the renderer's texture (its picture is lost).
    void setWidth(int width) { SetSize(width, height()); }
    void setHeight(int height) { SetSize(width(), height); }
    void SetSize(int width, int height);
    bool followsScreen() const { return followsScreen_; }
    void setFollowsScreen(bool follow) { followsScreen_ = follow; }

    SDL_Texture* Gpu(SDL_Renderer* renderer) override;
    // Copies the renderer's picture into the texture's pixels (GetPixel then reads it).
    bool ReadBack(SDL_Renderer* renderer);
    // Frames in which a camera drew into it (0: never).
    int drawCount() const { return drawCount_; }
    // `opaque`: the camera cleared it to an opaque colour first, so every texel of it is opaque and
    // showing it can copy rather than blend.
    void MarkDrawn(bool opaque = false) {
        ++drawCount_;
        opaque_ = opaque;
    }
    bool opaque() const { return opaque_; }

private:
    SDL_Texture* target_ = nullptr;
    SDL_Renderer* targetOwner_ = nullptr;
    std::uint64_t targetGeneration_ = 0;
    int drawCount_ = 0;
    bool followsScreen_ = false;
    bool opaque_ = false;
    void ReleaseTarget();
};

}  // namespace engine
