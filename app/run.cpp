#include "app/run.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/loop.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/scene/scene_manager.h"

namespace app {
namespace {
std::filesystem::path FindDataDir(const Options& o, const std::filesystem::path& exeDir) {
    namespace fs = std::filesystem;
    if (!o.dataDir.empty()) return o.dataDir;
    if (const char* env = std::getenv("MIMIC_DATA"); env && *env) return env;
    for (fs::path candidate : {exeDir / "assets", exeDir / ".." / "assets", fs::path("assets")}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return candidate;
    }
    return exeDir / "assets";
}
}  // namespace

int Run(const Options& o, const std::filesystem::path& exeDir) {
    std::filesystem::path data = FindDataDir(o, exeDir);
    std::error_code ec;
    if (!std::filesystem::is_directory(data, ec)) {
        std::fprintf(stderr, "mimic: data folder '%s' does not exist\n", data.string().c_str());
        return 1;
    }
    engine::Paths::SetDataDir(data);
    if (!o.persistentDir.empty()) engine::Paths::SetPersistentDir(o.persistentDir);
    if (o.seed) engine::Random::Seed(*o.seed);

    std::string scene = o.scene;
    if (scene.empty()) {
        auto names = engine::SceneManager::SceneNames();
        if (names.empty()) {
            std::fprintf(stderr, "mimic: no scenes in data folder '%s'\n", data.string().c_str());
            return 1;
        }
        scene = names.front();
    }
    if (!engine::SceneManager::Exists(scene)) {
        std::fprintf(stderr, "mimic: scene '%s' does not exist in '%s'\n", scene.c_str(), data.string().c_str());
        return 1;
    }
    if (!engine::SceneManager::LoadSceneNow(scene)) return 1;

    int frames = o.frames;
    if (!o.headless && frames < 0) {
        engine::Log::Warning("No window backend in this build; running headless");
    }
    if (frames < 0) frames = 600;
    engine::Loop::RunFrames(frames, engine::Loop::kHeadlessDelta);
    engine::Loop::ResetWorld();
    return 0;
}

}  // namespace app
