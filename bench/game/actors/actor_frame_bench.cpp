// One frame of the shipped Arena room with 100 monsters copied from the slime's template, each
// running in its own slowly turning direction (so states, movement, turning, physics, animators
// and drawing all work), and one light hit per monster every half second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/assets/catalog.h"
#include "engine/core/loop.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "engine/render/backend.h"
#include "engine/scene/scene_builder.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/enemy.h"
#include "game/actors/input_handler.h"

using namespace engine;

namespace {
class CircleInput : public Component, public Input::InputHandler {
public:
    float phase = 0;
    std::vector<Ref<Skill>> skills;
    void Working(bool) override {}
    Vec2 GetMove() override { return {std::cos(phase), std::sin(phase)}; }
    std::vector<Ref<Skill>>* GetSkillInputs() override { return &skills; }
    bool GetInputAttack() override { return false; }
    void Update() override { phase += 0.02f; }
};
MIMIC_REGISTER(CircleInput) {}

// MIMIC_DATA, else assets/ beside the build folder that holds the benchmark binary.
std::filesystem::path AssetsDir() {
    if (const char* data = std::getenv("MIMIC_DATA")) return data;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets";
}

void BM_HundredMonstersFrame(benchmark::State& state) {
    render::BackendOptions o;
    o.headless = true;
    render::Init(o);
    Loop::ResetWorld();
    AssetStore::ClearCache();
    Paths::SetDataDir(AssetsDir());
    AssetCatalog::Rescan();
    Random::Seed(7);
    Scene* scene = World::CreateScene("Bench");
    std::ifstream in(AssetsDir() / "templates/Slime.json");
    Json slime = Json::parse(in)["root"];
    // The circling source stands in for the slime's own AI.
    auto& parts = slime["components"];
    for (auto it = parts.begin(); it != parts.end();) it = (*it)["type"] == "NormalEnemyAI" ? parts.erase(it) : it + 1;
    slime["components"].push_back({{"type", "CircleInput"}});
    Json doc = {{"objects", Json::array()}};
    for (int i = 0; i < 100; ++i) {
        Json node = slime;
        node["name"] = "Slime_" + std::to_string(i);
        node["position"] = {1.0f + (i % 10) * 1.6f, 1.0f + (i / 10) * 0.8f, 0.0f};
        doc["objects"].push_back(node);
    }
    BuildSceneContents(scene, doc, "bench/Monsters.json");
    std::vector<Ref<Enemy>> monsters;
    int at = 0;
    for (GameObject* root : scene->GetRootGameObjects()) {
        monsters.emplace_back(root->GetComponent<Enemy>());
        if (auto* input = root->GetComponent<CircleInput>()) input->phase = 0.063f * static_cast<float>(at++);
    }
    Loop::RunFrames(2, Loop::kHeadlessDelta);
    int frame = 0;
    for (auto _ : state) {
        Loop::RunFrames(1, Loop::kHeadlessDelta);
        if (++frame % 30 == 0)
            for (auto& m : monsters)
                if (Enemy* e = m.get()) e->Damage(nullptr, 0, 1);
    }
    state.SetLabel("100 monsters");
    Loop::ResetWorld();
    AssetStore::ClearCache();
    GameData::Cache::PlayCacheManage::ResetForTests();
    render::Shutdown();
}
BENCHMARK(BM_HundredMonstersFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
