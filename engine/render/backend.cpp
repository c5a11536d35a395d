#include "engine/render/backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>

#include "engine/core/log.h"
#include "engine/core/loop.h"

namespace engine::render {
namespace {
struct State {
    bool ready = false;
    bool headless = true;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    int width = 960, height = 540;
    int targetFps = 60;
    std::uint64_t generation = 1;
    std::map<int, std::function<void(const SDL_Event&)>> listeners;
    int nextId = 1;
    bool hooked = false;
};
State& S() {
    static State s;
    return s;
}

void Clear() {
    if (!S().renderer) return;
    SDL_SetRenderDrawColor(S().renderer, 0, 0, 0, 255);
    SDL_RenderClear(S().renderer);
}
void Present() {
    if (S().renderer && S().window) SDL_RenderPresent(S().renderer);
}

bool MakeHeadless() {
    State& s = S();
    s.surface = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s.surface) return false;
    s.renderer = SDL_CreateSoftwareRenderer(s.surface);
    s.headless = true;
    return s.renderer != nullptr;
}
}  // namespace

bool Init(const BackendOptions& o) {
    State& s = S();
    if (s.ready) return true;
    s.width = o.width;
    s.height = o.height;
    if (o.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    bool ok = false;
    if (!o.headless) {
        s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height,
                                    SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
        if (s.window) {
            s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
            if (s.renderer) {
                SDL_RenderSetLogicalSize(s.renderer, s.width, s.height);
                s.headless = false;
                ok = true;
            }
        }
        if (!ok) {
            Log::Warning(std::string("No window (") + SDL_GetError() + "); drawing off-screen instead");
            if (s.window) SDL_DestroyWindow(s.window);
            s.window = nullptr;
        }
    }
    if (!ok) ok = MakeHeadless();
    if (!ok) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    s.ready = true;
    if (!s.hooked) {
        s.hooked = true;
        Loop::AddHook(Phase::Draw, Clear, -1000);
        Loop::AddHook(Phase::Draw, Present, 1000);
    }
    return true;
}

void Shutdown() {
    State& s = S();
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.surface) SDL_FreeSurface(s.surface);
    if (s.window) SDL_DestroyWindow(s.window);
    s.renderer = nullptr;
    s.surface = nullptr;
    s.window = nullptr;
    s.ready = false;
    ++s.generation;
    // The screen size goes back to the default, so nothing reads the size of a closed screen.
    s.width = BackendOptions{}.width;
    s.height = BackendOptions{}.height;
}

bool IsReady() { return S().ready; }
bool IsHeadless() { return S().headless; }
SDL_Renderer* Renderer() { return S().renderer; }
std::uint64_t RendererGeneration() { return S().generation; }
int ScreenWidth() { return S().width; }
int ScreenHeight() { return S().height; }

int AddEventListener(std::function<void(const SDL_Event&)> listener) {
    int id = S().nextId++;
    S().listeners.emplace(id, std::move(listener));
    return id;
}
void RemoveEventListener(int id) { S().listeners.erase(id); }

bool PumpEvents() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        auto listeners = S().listeners;
        for (auto& [id, l] : listeners) l(e);
    }
    return open;
}

bool SaveScreenshot(const std::string& file) {
    State& s = S();
    if (!s.renderer) {
        Log::Error("No renderer: cannot save a screenshot");
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, file.c_str()) == 0;
    if (!ok) Log::Error("Cannot write screenshot " + file + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

Rgba ReadScreenPixel(int x, int y) {
    Rgba out;
    State& s = S();
    if (!s.renderer || x < 0 || y < 0 || x >= s.width || y >= s.height) return out;
    SDL_Texture* target = SDL_GetRenderTarget(s.renderer);
    SDL_SetRenderTarget(s.renderer, nullptr);
    SDL_Rect r{x, y, 1, 1};
    std::uint8_t px[4] = {0, 0, 0, 0};
    if (SDL_RenderReadPixels(s.renderer, &r, SDL_PIXELFORMAT_ABGR8888, px, 4) == 0) out = {px[0], px[1], px[2], px[3]};
    SDL_SetRenderTarget(s.renderer, target);
    return out;
}

void SetTargetFrameRate(int fps) { S().targetFps = fps > 0 ? fps : 60; }
int TargetFrameRate() { return S().targetFps; }

}  // namespace engine::render
