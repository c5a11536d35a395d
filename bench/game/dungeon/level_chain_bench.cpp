// The build chain of the shipped Level1, one row per step, on its own box (64) and on a 100 box;
// and the fog: making it over the box and cutting one hole.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/asset_store.h"
#include "engine/assets/catalog.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/loop.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/scene/scene_manager.h"
#include "game/dungeon/generator/fog_of_war.h"
#include "game/dungeon/generator/map_object_generators.h"

using namespace engine;
using namespace ProceduralMap::Generator;

namespace {

std::filesystem::path AssetsDir() {
    if (const char* data = std::getenv("MIMIC_DATA")) return data;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets";
}

BFSMapGenerator* LoadLevel(int box) {
    Loop::ResetWorld();
    AssetStore::ClearCache();
    Paths::SetDataDir(AssetsDir());
    AssetCatalog::Rescan();
    Log::SetStderrLevel(LogLevel::Error);
    Random::Seed(3);
    SceneManager::LoadSceneNow("Level1");
    auto* rooms = GameObject::FindByName("Generators")->GetComponent<BFSMapGenerator>();
    rooms->_boxSize = box;
    return rooms;
}

// Step 0 is the room generator; the others are the object steps in the chain's order.
void BM_LevelChainStep(benchmark::State& state) {
    const int step = static_cast<int>(state.range(0));
    BFSMapGenerator* rooms = LoadLevel(static_cast<int>(state.range(1)));
    GameObject* generators = GameObject::FindByName("Generators");
    MapGenerator* run = rooms;
    if (step > 0) {
        rooms->Generator();
        run = generators->GetChild(step - 1)->GetComponent<MapGenerator>();
    }
    state.SetLabel(run->getName());
    for (auto _ : state) {
        run->Generator();
        state.PauseTiming();
        // Copies made by the step go again, so every pass builds on the same map.
        for (GameObject* root : AllRootObjects())
            if (root->name().find("(Clone)") != std::string::npos) Lifecycle::DestroyImmediate(root);
        state.ResumeTiming();
    }
    Loop::ResetWorld();
}
BENCHMARK(BM_LevelChainStep)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {64, 100}})
    ->ArgNames({"step", "box"})
    ->Unit(benchmark::kMicrosecond);

FogOfWar* MakeFog(BFSMapGenerator* rooms) {
    GameObject* o = World::CreateGameObject("BenchFog");
    o->SetActive(false);
    o->AddComponent<SpriteRenderer>();
    auto* fog = o->AddComponent<FogOfWar>();
    fog->bfsMapGenerator.reset(rooms);
    fog->pixelPerUnit = 4;
    fog->clearRadius = 28;
    o->SetActive(true);
    return fog;
}

// Making the fog texture over the whole box (the first frame runs its start).
void BM_FogCreate(benchmark::State& state) {
    BFSMapGenerator* rooms = LoadLevel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        FogOfWar* fog = MakeFog(rooms);
        Loop::RunFrames(1, Loop::kHeadlessDelta);
        benchmark::DoNotOptimize(fog->_texture.get());
        state.PauseTiming();
        Lifecycle::DestroyImmediate(fog->gameObject());
        state.ResumeTiming();
    }
    Loop::ResetWorld();
}
BENCHMARK(BM_FogCreate)->Arg(64)->Arg(100)->ArgName("box")->Unit(benchmark::kMicrosecond);

// One hole of 28 texels: only its square is visited; the texture is marked for upload at the next
// draw.
void BM_FogHole(benchmark::State& state) {
    BFSMapGenerator* rooms = LoadLevel(64);
    FogOfWar* fog = MakeFog(rooms);
    Loop::RunFrames(1, Loop::kHeadlessDelta);
    float x = 0;
    for (auto _ : state) {
        fog->_centerPos = {40 + x, 120};
        x = x > 100 ? 0 : x + 1;
        fog->CutHole();
    }
    Loop::ResetWorld();
}
BENCHMARK(BM_FogHole)->Unit(benchmark::kMicrosecond);

}  // namespace
