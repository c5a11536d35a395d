#pragma once
// The drawing backend: a real window, or SDL's software renderer on an off-screen surface
// (headless runs, tests, screenshots). Everything is drawn at the screen's real pixel size: the
// window's drawable size, which follows resizes and fullscreen, or the off-screen surface's size.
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
    // Pixels. A window of 0x0 opens at the largest whole multiple of 640x360 that fits the
    // desktop; a size asked for opens as asked when it fits the desktop's whole size, else it
    // falls back to that multiple with a warning.
    int width = 960;
    int height = 540;
    std::string title = "mimic";
};

// Starts SDL video and the renderer. A window needs a display: without one (or on SDL's dummy
// driver) Init logs one line saying so and fails; it never falls back to off-screen drawing.
// Off-screen drawing at a size that cannot be had falls back to 960x540 with a warning.
bool Init(const BackendOptions& options);
void Shutdown();
bool IsReady();
bool IsHeadless();
SDL_Renderer* Renderer();
// Counts renderer lives: textures made in an earlier one are gone with it.
std::uint64_t RendererGeneration();
int ScreenWidth();
int ScreenHeight();
// Screen pixels per window coordinate (above 1 on a high-density display); 1 headless.
float PixelsPerPoint();

// The window's icon from a PNG file; a warning when it cannot be read. Nothing headless.
void SetWindowIcon(const std::string& pngFile);
// The window's mode: F11 and Alt+Enter toggle it. A fullscreen mode that cannot be had leaves the
// window as it was, with a warning. False headless.
bool SetFullscreen(bool fullscreen);
bool IsFullscreen();
// The window's size in window coordinates (the screen size headless).
void WindowSize(int& width, int& height);
// The largest whole multiple of 640x360 inside a usable desktop area (at least the area itself
// when that is smaller than 640x360).
void FitToDesktop(int usableWidth, int usableHeight, int& width, int& height);
// The window's size: the asked size when one is given and it fits the desktop's whole size (the
// window manager may then take room for its frame); else the fit of the usable area. False when
// an asked size did not fit.
bool ChooseWindowSize(int askedWidth, int askedHeight, int desktopWidth, int desktopHeight, int usableWidth,
                      int usableHeight, int& width, int& height);

// Window events: listeners see every SDL event; false once the player closed the window.
// Size changes and the fullscreen keys are handled here before the listeners see them.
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
