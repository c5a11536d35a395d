/*
 * Opens a window or an off-screen surface, puts an SDL renderer on it, and keeps the screen size,
 * fullscreen mode and event listeners that go with it. The functions share one State, so there is
 * one screen at a time: Init fills it, Shutdown empties it, and code in between draws through
 * Renderer(). The first successful Init hooks Clear and Present at the two ends of Phase::Draw, so
 * what is hooked between them lands in the same frame. PumpEvents handles resizes and fullscreen
 * keys before it calls the listeners, so they read the new size.
 */
#include "engine/render/backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/loop.h"

namespace engine::render {
namespace {
// FitToDesktop picks whole multiples of this 16:9 unit, and half of it, 320x180, is the smallest
// size a window can be dragged to.
constexpr int kUnitWidth = 640, kUnitHeight = 360;

// While ready, the renderer draws on `window` or, headless, on `surface`; the other one is null.
// Width and height are in pixels, not window coordinates.
struct State {
    bool ready = false;
    bool headless = true;
    bool fullscreen = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
    int width = 960, height = 540;
    float pixelsPerPoint = 1;
    int targetFps = 60;
    std::uint64_t generation = 1;
    std::map<int, std::function<void(const SDL_Event&)>> listeners;
    int nextId = 1;
    // Stays true through Shutdown, so a later Init does not add the Draw hooks a second time.
    bool hooked = false;
};
State& S() {
    static State s;
    return s;
}

// The hook outlives the renderer, so a Draw phase after Shutdown must find nothing to do here.
void Clear() {
    if (!S().renderer) return;
    SDL_SetRenderDrawColor(S().renderer, 0, 0, 0, 255);
    SDL_RenderClear(S().renderer);
}
// Headless there is nothing to show: the pixels stay in the surface, where SaveScreenshot and
// ReadScreenPixel can read them through the renderer.
void Present() {
    if (S().renderer && S().window) SDL_RenderPresent(S().renderer);
}

std::string SizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Calls itself at most once: when the asked size gives no surface it tries the default size, and a
// failure at that size returns false. If only the renderer fails, the surface is left for Init to
// free.
bool MakeHeadless(int width, int height) {
    State& s = S();
    s.width = width;
    s.height = height;
    s.surface = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s.surface) {
        BackendOptions d;
        if (width == d.width && height == d.height) return false;
        Log::Warning("Cannot draw off-screen at " + SizeText(width, height) + " (" + SDL_GetError() + "); using " +
                     SizeText(d.width, d.height));
        return MakeHeadless(d.width, d.height);
    }
    s.renderer = SDL_CreateSoftwareRenderer(s.surface);
    s.headless = true;
    s.pixelsPerPoint = 1;
    return s.renderer != nullptr;
}

// The screen size follows the window's drawable size (resizes, fullscreen, high density).
void UpdateWindowSize() {
    State& s = S();
    if (!s.window || !s.renderer) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(s.window, &w, &h);
    // A failed or empty reading keeps the last good size, so the screen never gets a zero width or
    // height from here.
    if (SDL_GetRendererOutputSize(s.renderer, &pw, &ph) != 0 || pw <= 0 || ph <= 0) return;
    s.width = pw;
    s.height = ph;
    // A window 960 coordinates wide with 1920 pixels of output gives 2.
    s.pixelsPerPoint = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
}

// Needs SDL video to be running, since it asks which driver was picked. The drivers named here can
// start without an error and still show nothing, so a successful start does not prove there is a
// screen. `why` is set only when the result is false.
bool HasDisplay(std::string& why) {
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if (name == "dummy" || name == "offscreen" || name == "evdev") {
        why = "the video driver '" + name + "' has no display";
        return false;
    }
    if (SDL_GetNumVideoDisplays() < 1) {
        why = SDL_GetError();
        return false;
    }
    return true;
}

// The desktop's whole size: what a window asked for by size must fit.
void DesktopSize(int& w, int& h) {
    // Tries the desktop mode, then the usable bounds, then 1280x720, so callers get positive sizes
    // even when SDL knows neither.
    SDL_DisplayMode mode;
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
        r = {0, 0, mode.w, mode.h};
    else if (SDL_GetDisplayUsableBounds(0, &r) != 0)
        r = {0, 0, 0, 0};
    w = r.w > 0 ? r.w : 1280;
    h = r.h > 0 ? r.h : 720;
}

// The area a window picked for the player may take: the usable bounds (no panels), less room for
// the window's frame and title bar, which the usable bounds do not leave.
void UsableDesktop(int& w, int& h) {
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) r = {0, 0, mode.w, mode.h};
    }
    w = r.w > 0 ? r.w : 1280;
    // A usable area of 1920x1040 becomes 1920x1000, for which FitToDesktop picks 1280x720, because
    // 1000 / 360 is 2 in whole numbers.
    h = r.h > 40 ? r.h - 40 : 720;
}

bool MakeWindow(const BackendOptions& o) {
    State& s = S();
    std::string why;
    if (!HasDisplay(why)) {
        Log::Error("No display to open a window on (" + why + "); run with --headless to play without one");
        return false;
    }
    int dw = 0, dh = 0, uw = 0, uh = 0, fw = 0, fh = 0;
    DesktopSize(dw, dh);
    UsableDesktop(uw, uh);
    // Worked out even when a size was asked for, as it is the second try if SDL refuses the first
    // window.
    FitToDesktop(uw, uh, fw, fh);
    int w = 0, h = 0;
    if (!ChooseWindowSize(o.width, o.height, dw, dh, uw, uh, w, h))
        Log::Warning("A " + SizeText(o.width, o.height) + " window does not fit the desktop (" + SizeText(dw, dh) +
                     "); opening " + SizeText(w, h) + " instead");
    // High density lets the drawable have more pixels than the window has coordinates, so the
    // screen size is read back by UpdateWindowSize instead of being taken from w and h.
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    // When the fit equals the refused size, a second try would only repeat the same request.
    if (!s.window && (w != fw || h != fh)) {
        Log::Warning("No " + SizeText(w, h) + " window (" + SDL_GetError() + "); opening " + SizeText(fw, fh) + " instead");
        s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, fw, fh, flags);
    }
    s.fullscreen = false;
    if (!s.window) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(s.window, kUnitWidth / 2, kUnitHeight / 2);
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        Log::Error(std::string("Cannot draw in the window: ") + SDL_GetError());
        // Init's failure path frees only the surface, and other functions take a non-null window
        // as an open one, so the window is closed and nulled here.
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        return false;
    }
    s.headless = false;
    UpdateWindowSize();
    return true;
}

void HandleWindowEvent(const SDL_Event& e) {
    State& s = S();
    if (!s.window) return;
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
        UpdateWindowSize();
    } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        // Key repeats are filtered out above; otherwise holding F11 would flip the mode over and
        // over.
        SDL_Keycode k = e.key.keysym.sym;
        bool altEnter = (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
        if (k == SDLK_F11 || altEnter) SetFullscreen(!s.fullscreen);
    }
}
}  // namespace

void FitToDesktop(int usableWidth, int usableHeight, int& width, int& height) {
    // The smaller ratio wins so that both sides fit: 3000x1100 gives min(4, 3) = 3, so 1920x1080.
    int k = std::min(usableWidth / kUnitWidth, usableHeight / kUnitHeight);
    if (k >= 1) {
        width = kUnitWidth * k;
        height = kUnitHeight * k;
        return;
    }
    // A desktop smaller than the unit: the largest 16:9 area inside it.
    width = std::max(1, std::min(usableWidth, usableHeight * 16 / 9));
    // For 600x300 the width is min(600, 533) = 533 and the height 533 * 9 / 16 = 299. The lower
    // bound of 1 avoids an empty size.
    height = std::max(1, width * 9 / 16);
}

bool ChooseWindowSize(int askedWidth, int askedHeight, int desktopWidth, int desktopHeight, int usableWidth,
                      int usableHeight, int& width, int& height) {
    // Both sides must be positive to count as asked: 800x0 is treated like 0x0 and gets the fit
    // without a warning.
    const bool asked = askedWidth > 0 && askedHeight > 0;
    if (asked && askedWidth <= desktopWidth && askedHeight <= desktopHeight) {
        width = askedWidth;
        height = askedHeight;
        return true;
    }
    FitToDesktop(usableWidth, usableHeight, width, height);
    return !asked;
}

bool Init(const BackendOptions& o) {
    State& s = S();
    // A second call changes nothing, whatever its options, until Shutdown has run.
    if (s.ready) return true;
    // SDL picks its driver while the video subsystem starts, so this hint has to come before
    // SDL_InitSubSystem.
    if (o.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
#if defined(__linux__)
    // With no display named SDL would try every driver in turn (some print their own complaints)
    // and end on its off-screen one; say it plainly instead.
    if (!o.headless && !std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        Log::Error("No display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless "
                   "to play without one");
        return false;
    }
#endif
    // Pixel art is scaled by nearest neighbour; text is drawn at its own size and needs no filter.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (o.headless) Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError());
        else Log::Error(std::string("No display to open a window on (") + SDL_GetError() +
                        "); run with --headless to play without one");
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    bool ok = o.headless ? MakeHeadless(o.width > 0 ? o.width : BackendOptions{}.width,
                                        o.height > 0 ? o.height : BackendOptions{}.height)
                         : MakeWindow(o);
    if (!ok) {
        if (o.headless) Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        if (s.surface) SDL_FreeSurface(s.surface);
        s.surface = nullptr;
        // MakeHeadless stores its size before it knows whether it can draw, so a failed try has to
        // put the default back.
        s.width = BackendOptions{}.width;
        s.height = BackendOptions{}.height;
        return false;
    }
    // This mode covers fills and lines drawn directly on the renderer, which would otherwise
    // ignore alpha; textures carry a blend mode of their own.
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
    // The renderer goes first because it draws on the surface or window released after it.
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.surface) SDL_FreeSurface(s.surface);
    if (s.window) SDL_DestroyWindow(s.window);
    s.renderer = nullptr;
    s.surface = nullptr;
    s.window = nullptr;
    s.ready = false;
    s.fullscreen = false;
    s.pixelsPerPoint = 1;
    // Tells holders of textures that theirs went with the renderer.
    ++s.generation;
    // The screen size goes back to the default, so nothing reads the size of a closed screen.
    s.width = BackendOptions{}.width;
    s.height = BackendOptions{}.height;
}

float PixelsPerPoint() { return S().pixelsPerPoint; }

void SetWindowIcon(const std::string& pngFile) {
    if (!S().window) return;
    if (auto problem = CheckReadableFile(pngFile, FileKind::Media)) {
        Log::Warning("No window icon: cannot read " + pngFile + ": " + *problem);
        return;
    }
    SDL_Surface* icon = IMG_Load(pngFile.c_str());
    if (!icon) {
        Log::Warning("No window icon: cannot read " + pngFile);
        return;
    }
    SDL_SetWindowIcon(S().window, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(icon);
}

bool SetFullscreen(bool fullscreen) {
    State& s = S();
    if (!s.window) return false;
    if (fullscreen == s.fullscreen) return true;
    if (SDL_SetWindowFullscreen(s.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Cannot ") + (fullscreen ? "go fullscreen" : "leave fullscreen") + " (" +
                     SDL_GetError() + "); the window stays as it is");
        return false;
    }
    // Recorded only after SDL agreed, so the flag and the window stay in step. Reading the size
    // now, without waiting for the resize event, gives the caller the new screen size on return.
    s.fullscreen = fullscreen;
    UpdateWindowSize();
    return true;
}

bool IsFullscreen() { return S().fullscreen; }

void WindowSize(int& width, int& height) {
    State& s = S();
    if (s.window) {
        SDL_GetWindowSize(s.window, &width, &height);
        return;
    }
    width = s.width;
    height = s.height;
}

bool IsReady() { return S().ready; }
bool IsHeadless() { return S().headless; }
SDL_Renderer* Renderer() { return S().renderer; }
std::uint64_t RendererGeneration() { return S().generation; }
int ScreenWidth() { return S().width; }
int ScreenHeight() { return S().height; }

int AddEventListener(std::function<void(const SDL_Event&)> listener) {
    // Ids count up and are not reused, so removing an old id twice cannot drop a newer listener.
    int id = S().nextId++;
    S().listeners.emplace(id, std::move(listener));
    return id;
}
void RemoveEventListener(int id) { S().listeners.erase(id); }

bool PumpEvents() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The loop goes on after a quit, so events queued behind it still reach the listeners
        // before false is returned.
        if (e.type == SDL_QUIT) open = false;
        HandleWindowEvent(e);
        // The copy lets a listener add or remove listeners while it runs. Such changes take effect
        // from the next event, so one removed during this event may still be called for it.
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
    // Reading must come from the screen even in the middle of drawing to a texture, so the current
    // target is set aside and put back afterwards.
    SDL_Texture* target = SDL_GetRenderTarget(s.renderer);
    SDL_SetRenderTarget(s.renderer, nullptr);
    SDL_Rect r{x, y, 1, 1};
    std::uint8_t px[4] = {0, 0, 0, 0};
    // ABGR8888 names a packed 32-bit value; on a little-endian machine its bytes lie in memory as
    // r, g, b, a, the order of Rgba.
    if (SDL_RenderReadPixels(s.renderer, &r, SDL_PIXELFORMAT_ABGR8888, px, 4) == 0) out = {px[0], px[1], px[2], px[3]};
    SDL_SetRenderTarget(s.renderer, target);
    return out;
}

// Zero or a negative rate falls back to 60, so readers get a positive number.
void SetTargetFrameRate(int fps) { S().targetFps = fps > 0 ? fps : 60; }
int TargetFrameRate() { return S().targetFps; }

}  // namespace engine::render
