// The monsters' control on the seeded 100 x 100 level of dungeon_bench: its wall collider (the
// level's wall cells, merged into boxes), a hero in the first room and 100 slimes on floor cells
// around it, their AI searching 20 units with the vantage-point search on. The slimes start off and
// are woken 25 a frame over 4 frames, so their steering ticks spread over the 0.06 s period.
//
// BM_HundredSlimesControl reports per headless frame, in microseconds:
//   sim_mean / sim_worst   everything but drawing: physics, AI, states, routines, bus
//   ai_mean / ai_worst     the AI alone: steering ticks (about 28 a frame) and the AI's Update
//   draw_mean / draw_worst the software drawing
//   ticks_per_frame        steering ticks per frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/tilemap_collider2d.h"
#include "engine/reflect/registry.h"
#include "engine/render/backend.h"
#include "engine/scene/scene_builder.h"
#include "game/actors/ai/ai_input_handler.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/dungeon/generator/room_generation.h"
#include "game/dungeon/generator/wall_generator.h"

using namespace engine;
using Clock = std::chrono::steady_clock;
using Micros = std::chrono::duration<double, std::micro>;

namespace {

double g_aiMicros = 0;
int g_ticks = 0;

// The slime's AI with its two per-frame costs timed.
class TimedSlimeAI : public Input::NormalEnemyAI {
public:
    void SteeringAction() override {
        const auto t0 = Clock::now();
        NormalEnemyAI::SteeringAction();
        g_aiMicros += Micros(Clock::now() - t0).count();
        ++g_ticks;
    }

protected:
    void Update() override {
        const auto t0 = Clock::now();
        NormalEnemyAI::Update();
        g_aiMicros += Micros(Clock::now() - t0).count();
    }
};
MIMIC_REGISTER(TimedSlimeAI) { type.base<Input::NormalEnemyAI>(); }

std::filesystem::path AssetsDir() {
    if (const char* data = std::getenv("MIMIC_DATA")) return data;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets";
}

void BM_HundredSlimesControl(benchmark::State& state) {
    render::BackendOptions o;
    o.headless = true;
    render::Init(o);
    Loop::ResetWorld();
    AssetStore::ClearCache();
    Paths::SetDataDir(AssetsDir());
    AssetCatalog::Rescan();
    Random::Seed(2024);

    // The level of dungeon_bench: box 100, rooms of at least 5, ten walks of ten steps per room.
    ProceduralMap::SimpleWalkOptions walk;
    walk.step = 10;
    walk.times = 10;
    walk.resetStart = true;
    ProceduralMap::CellSet floors, corridors;
    std::vector<BoundsInt> rooms;
    ProceduralMap::GenerateRoomBoxFloor(walk, 100, 5, 1, floors, rooms, corridors);
    const auto walls = ProceduralMap::WallGenerator::FindWallsInDirections(floors, ProceduralMap::Direction2D::EightDir);

    Scene* scene = World::CreateScene("Bench");
    GameObject* wallObject = World::CreateGameObject("Walls");
    wallObject->setLayer(10);
    std::vector<Vec2i> wallCells;
    for (const Vec3i& c : walls) wallCells.push_back({c.x, c.y});
    wallObject->AddComponent<TilemapCollider2D>()->SetCells(wallCells);

    const BoundsInt& first = rooms.front();
    const Vec2 heroAt{first.center().x, first.center().y};
    GameObject* hero = World::CreateGameObject("Player");
    hero->setTag("Player");
    hero->setLayer(6);
    hero->setPosition({heroAt.x, heroAt.y, 0});
    hero->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    hero->AddComponent<CircleCollider2D>()->radius = 0.4f;

    std::ifstream in(AssetsDir() / "templates/Slime.json");
    Json slime = Json::parse(in)["root"];
    for (auto& c : slime["components"])
        if (c["type"] == "NormalEnemyAI") {
            c["type"] = "TimedSlimeAI";
            c["fields"]["_detectTargetRange"] = 20;
            c["fields"]["_OpenRefractingFind"] = true;
        }
    slime["active"] = false;
    // Floor cells within 20 of the hero, drawn with the seeded source.
    std::vector<Vec2i> near;
    for (Vec2i c : floors)
        if (Vec2::Distance({c.x + 0.5f, c.y + 0.5f}, heroAt) <= 20 && Vec2::Distance({c.x + 0.5f, c.y + 0.5f}, heroAt) > 2)
            near.push_back(c);
    Json doc = {{"objects", Json::array()}};
    for (int i = 0; i < 100 && !near.empty(); ++i) {
        const Vec2i c = near[static_cast<size_t>(Random::Range(0, static_cast<int>(near.size())))];
        Json node = slime;
        node["name"] = "Slime_" + std::to_string(i);
        node["position"] = {c.x + 0.5f, c.y + 0.5f, 0.0f};
        doc["objects"].push_back(node);
    }
    BuildSceneContents(scene, doc, "bench/Slimes.json");
    std::vector<GameObject*> slimes;
    for (GameObject* root : scene->GetRootGameObjects())
        if (root->name().rfind("Slime_", 0) == 0) slimes.push_back(root);
    for (int f = 0; f < 4; ++f) {
        for (size_t i = static_cast<size_t>(f) * 25; i < std::min(slimes.size(), static_cast<size_t>(f + 1) * 25); ++i)
            slimes[i]->SetActive(true);
        Loop::RunFrames(1, Loop::kHeadlessDelta);
    }
    Loop::RunFrames(30, Loop::kHeadlessDelta);

    Clock::time_point drawStart;
    double drawMicros = 0;
    const int drawOpen = Loop::AddHook(Phase::Draw, [&] { drawStart = Clock::now(); }, -1000000);
    const int drawClose = Loop::AddHook(
        Phase::EndOfFrame, [&] { drawMicros = Micros(Clock::now() - drawStart).count(); }, -1000000);

    double simSum = 0, simWorst = 0, aiSum = 0, aiWorst = 0, drawSum = 0, drawWorst = 0;
    int frames = 0, ticks = 0;
    for (auto _ : state) {
        g_aiMicros = 0;
        g_ticks = 0;
        const auto t0 = Clock::now();
        Loop::RunFrames(1, Loop::kHeadlessDelta);
        const double total = Micros(Clock::now() - t0).count();
        const double sim = total - drawMicros;
        simSum += sim;
        simWorst = std::max(simWorst, sim);
        aiSum += g_aiMicros;
        aiWorst = std::max(aiWorst, g_aiMicros);
        drawSum += drawMicros;
        drawWorst = std::max(drawWorst, drawMicros);
        ticks += g_ticks;
        ++frames;
    }
    Loop::RemoveHook(drawOpen);
    Loop::RemoveHook(drawClose);
    const double n = std::max(frames, 1);
    state.counters["sim_mean"] = simSum / n;
    state.counters["sim_worst"] = simWorst;
    state.counters["ai_mean"] = aiSum / n;
    state.counters["ai_worst"] = aiWorst;
    state.counters["draw_mean"] = drawSum / n;
    state.counters["draw_worst"] = drawWorst;
    state.counters["ticks_per_frame"] = ticks / n;
    state.counters["wall_boxes_in"] = static_cast<double>(wallCells.size());
    state.SetLabel(std::to_string(slimes.size()) + " slimes awake");
    Loop::ResetWorld();
    AssetStore::ClearCache();
    GameData::Cache::PlayCacheManage::ResetForTests();
    render::Shutdown();
}
BENCHMARK(BM_HundredSlimesControl)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
