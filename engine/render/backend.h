#pragma once
// The drawing backend: a real window when asked for and possible, otherwise SDL's software
// renderer on an off-screen surface (headless runs, tests, screenshots with no display).
// Each frame's Phase::Draw runs: clear (order -1000), world cameras (0), interface (100),
// present (1000).
#include <cstdint>
#include <functional>
#include <string>

struct SDL_Renderer;
union SDL_Event;

namespace engine::render {

struct BackendOptions {
    bool headless = true;
    int width = 960;
    int height = 540;
    std::string title = "mimic";
};

// Starts SDL video and the renderer. A window that cannot be made falls back to headless.
bool Init(const BackendOptions& options);
void Shutdown();
bool IsReady();
bool IsHeadless();
SDL_Renderer* Renderer();
// Counts renderer lives: textures made in an earlier one are gone with it.
std::uint64_t RendererGeneration();
int ScreenWidth();
int ScreenHeight();

// Window events: listeners see every SDL event; false once the player closed the window.
int AddEventListener(std::function<void(const SDL_Event&)> listener);
void RemoveEventListener(int id);
bool PumpEvents();

// Writes what the last frame drew to a PNG file.
bool SaveScreenshot(const std::string& file);
// Reads one pixel of the screen as drawn so far (x from the left, y from the top); black without
// a renderer.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};
Rgba ReadScreenPixel(int x, int y);

// Frames per second the window loop aims at (the game's target frame rate).
void SetTargetFrameRate(int fps);
int TargetFrameRate();

}  // namespace engine::render
