#include "app/run.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/audio/audio_device.h"
#include "engine/core/callback_scope.h"
#include "engine/core/log.h"
#include "engine/core/loop.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input_script.h"
#include "engine/input/monkey.h"
#include "engine/render/backend.h"
#include "engine/scene/scene_manager.h"

namespace app {

std::filesystem::path ExecutableDir() {
    std::filesystem::path dir;
    // SDL hands over ownership of this string, hence the SDL_free. On null the path stays empty,
    // and FindDataDir's candidates become relative to the working directory.
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
    return dir;
}

std::filesystem::path FindDataDir(const Options& o, const std::filesystem::path& exeDir) {
    namespace fs = std::filesystem;
    if (!o.dataDir.empty()) return o.dataDir;
    // A variable that is set but empty counts as unset. Like --data, a value from here is returned
    // without a check that it exists; Run does that.
    if (const char* env = std::getenv("MIMIC_DATA"); env && *env) return env;
    // For a binary in /opt/bin these are /opt/bin/assets, /opt/assets and /opt/share/mimic/assets
    // once the ".." parts are folded away.
    fs::path candidates[] = {exeDir / "assets", exeDir / ".." / "assets", exeDir / ".." / "share" / "mimic" / "assets"};
    for (const fs::path& candidate : candidates) {
        // With an error code, a candidate that cannot be examined is passed over instead of
        // throwing.
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return candidate.lexically_normal();
    }
    // Nothing was found, but a path is still returned so that Run can name it in its error
    // message.
    return (exeDir / "assets").lexically_normal();
}

namespace {
std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Ctrl-C and SIGTERM are taken here, not by SDL (whose quit event would not say which signal came):
// the loop ends before its next frame, the world is torn down as on a normal close (a settings
// panel that is open saves the settings), and the run exits with 128 + signal, window or headless.
volatile std::sig_atomic_t interruptedBy = 0;
// Only stores the number, as little else is allowed inside a signal handler; the headless loop and
// the end of Run read it.
extern "C" void OnInterrupt(int signal) { interruptedBy = signal; }

void CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    // A signal that comes while the window is being opened must not fail the display's system
    // calls: they carry on, and the loop ends before its first frame.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A caller may have held them back until now; from here on they end the run cleanly.
    sigset_t both;
    sigemptyset(&both);
    sigaddset(&both, SIGINT);
    sigaddset(&both, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &both, nullptr);
}

// "random:SEED" asks for the monkey instead of a script file.
std::optional<std::uint64_t> MonkeySeed(std::string_view input) {
    constexpr std::string_view kPrefix = "random:";
    if (!input.starts_with(kPrefix)) return std::nullopt;
    input.remove_prefix(kPrefix.size());
    std::uint64_t seed = 0;
    auto [end, ec] = std::from_chars(input.data(), input.data() + input.size(), seed);
    // "random:7" yields 7; a seed with trailing characters or out of range yields nothing, the
    // same as a plain file name.
    if (ec != std::errc{} || end != input.data() + input.size()) return std::nullopt;
    return seed;
}
}  // namespace

int Run(const Options& o) {
    engine::InstallFatalSignalReport();
    std::filesystem::path data = FindDataDir(o, ExecutableDir());
    std::error_code ec;
    if (!std::filesystem::is_directory(data, ec)) {
        std::fprintf(stderr, "mimic: data folder '%s' does not exist\n", data.string().c_str());
        return 1;
    }
    if (o.persistentDir.empty() && engine::Paths::PersistentDir().empty()) {
        std::fprintf(stderr, "mimic: neither HOME nor XDG_DATA_HOME is set, so there is no folder of your own for "
                             "saves; set one of them or pass --persistent DIR\n");
        return 1;
    }
    engine::Paths::SetDataDir(data);
    if (!o.persistentDir.empty()) engine::Paths::SetPersistentDir(o.persistentDir);
    if (o.seed) engine::Random::Seed(*o.seed);

    std::string scene = o.scene;
    if (scene.empty()) {
        std::vector<std::string> names;
        std::string error;
        if (!engine::SceneManager::SceneList(names, &error)) {
            std::fprintf(stderr, "mimic: %s\n", error.c_str());
            return 1;
        }
        if (names.empty()) {
            std::fprintf(stderr, "mimic: no scenes in data folder '%s'\n", data.string().c_str());
            return 1;
        }
        scene = names.front();
    }
    if (!engine::SceneManager::Exists(scene)) {
        std::fprintf(stderr, "mimic: scene '%s' does not exist in '%s'; the scenes are: %s\n", scene.c_str(),
                     data.string().c_str(), Joined(engine::SceneManager::SceneNames()).c_str());
        return 1;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    CatchInterrupts();
    engine::render::BackendOptions backend;
    backend.headless = o.headless;
    if (o.width > 0) {
        backend.width = o.width;
        backend.height = o.height;
    } else if (!o.headless) {
        backend.width = backend.height = 0;  // fit the desktop
    }
    if (!engine::render::Init(backend)) return 1;
    if (!o.headless) engine::render::SetWindowIcon((data / "icon.png").string());
    engine::audio::Init(o.headless);
    if (!engine::SceneManager::LoadSceneNow(scene)) return 1;
    if (auto seed = MonkeySeed(o.inputScript)) {
        engine::input::Monkey::Start(*seed, {static_cast<float>(engine::render::ScreenWidth()),
                                             static_cast<float>(engine::render::ScreenHeight())});
    } else if (!o.inputScript.empty() && !engine::input::InputScript::PlayFile(o.inputScript)) {
        return 1;
    }

    int frame = 0;
    if (o.headless) {
        // Headless: fixed delta, a set number of frames (600 when none is given).
        int frames = o.frames >= 0 ? o.frames : 600;
        for (; frame < frames && !engine::Loop::QuitRequested() && !interruptedBy; ++frame)
            engine::Loop::Frame(engine::Loop::kHeadlessDelta);
    } else {
        // Window: real time, until the window closes or the frame count (if given) is reached.
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        for (int n = 0; o.frames < 0 || n < o.frames; ++n) {
            if (interruptedBy || !engine::render::PumpEvents() || engine::Loop::QuitRequested()) break;
            Uint64 now = SDL_GetPerformanceCounter();
            float dt = static_cast<float>((now - last) / freq);
            last = now;
            engine::Loop::Frame(std::min(dt, 0.1f));
            double budget = 1.0 / engine::render::TargetFrameRate();
            double spent = (SDL_GetPerformanceCounter() - now) / freq;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
        }
    }
    int code = 0;
    if (interruptedBy) {
        std::fprintf(stderr, "mimic: interrupted by signal %d after %d frames\n", static_cast<int>(interruptedBy), frame);
        code = 128 + interruptedBy;
    } else if (!o.screenshot.empty() && !engine::render::SaveScreenshot(o.screenshot)) {
        code = 1;
    }
    engine::Loop::ResetWorld();
    // Cached data assets are objects too: they go now, while the object table is still there,
    // rather than in the static destructors at exit, which may have taken the table first.
    engine::AssetStore::ClearCache();
    engine::audio::Shutdown();
    engine::render::Shutdown();
    return code;
}

}  // namespace app
