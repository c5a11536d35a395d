// One frame of the shipped Level1 once it is built, with everything live: the HUD, the fog, and
// every monster awake (their distance watchers see the whole box). Counters give the mean and the
// worst microseconds of a frame's simulation (everything but drawing) and of its drawing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/asset_store.h"
#include "engine/assets/catalog.h"
#include "engine/core/log.h"
#include "engine/core/loop.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/render/backend.h"
#include "engine/scene/scene_manager.h"
#include "game/actors/ai/ai_input_handler.h"

using namespace engine;

namespace {
using Clock = std::chrono::steady_clock;

std::filesystem::path AssetsDir() {
    if (const char* data = std::getenv("MIMIC_DATA")) return data;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets";
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_Level1Frame(benchmark::State& state) {
    render::BackendOptions o;
    o.headless = true;
    render::Init(o);
    Loop::ResetWorld();
    AssetStore::ClearCache();
    Paths::SetDataDir(AssetsDir());
    AssetCatalog::Rescan();
    Log::SetStderrLevel(LogLevel::Error);
    Random::Seed(5);
    SceneManager::LoadSceneNow("Level1");
    Loop::RunFrames(60, Loop::kHeadlessDelta);  // the build chain
    for (ActiveAIByDistance* watcher : GameObject::FindObjectsOfType<ActiveAIByDistance>(true))
        watcher->distance = 1e6f;
    Loop::RunFrames(240, Loop::kHeadlessDelta);  // the cover lifts, the monsters wake

    Clock::time_point drawStart;
    Clock::duration draw{};
    const int before = Loop::AddHook(Phase::Draw, [&] { drawStart = Clock::now(); }, -100000);
    const int after = Loop::AddHook(Phase::Draw, [&] { draw = Clock::now() - drawStart; }, 100000);
    double simSum = 0, drawSum = 0, simWorst = 0, drawWorst = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Loop::Frame(Loop::kHeadlessDelta);
        const double total = Micros(Clock::now() - start);
        const double drawn = Micros(draw);
        simSum += total - drawn;
        drawSum += drawn;
        simWorst = std::max(simWorst, total - drawn);
        drawWorst = std::max(drawWorst, drawn);
        ++frames;
    }
    Loop::RemoveHook(before);
    Loop::RemoveHook(after);
    if (frames > 0) {
        state.counters["sim_mean_us"] = simSum / static_cast<double>(frames);
        state.counters["sim_worst_us"] = simWorst;
        state.counters["draw_mean_us"] = drawSum / static_cast<double>(frames);
        state.counters["draw_worst_us"] = drawWorst;
    }
    Loop::ResetWorld();
}
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMicrosecond)->Iterations(600);
}  // namespace
