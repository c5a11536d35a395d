// Cost of a physics step and of the monsters' sensing queries in a level-sized world: a walled
// 100 x 100 map with scattered wall blocks, 60 dynamic actors and 30 kinematic trigger shots.
#include <benchmark/benchmark.h>

#include "engine/core/loop.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/tilemap_collider2d.h"

using namespace engine;

namespace {
// A layer index, not a mask: queries shift it, so 1 << 10 gives mask 1024.
constexpr int kWall = 10;

// Resets the world and seeds the generator with a fixed value before any draw, so the same
// arguments give the same layout. Changing the order of the Random calls changes the level being
// measured.
TilemapCollider2D* BuildLevel(int actors, int shots) {
    Loop::ResetWorld();
    World::CreateScene("Bench");
    Random::Seed(7);
    std::vector<Vec2i> cells;
    // Draws the four sides of a one-cell ring around cells 0 to 99. Corners are pushed twice, for
    // example (-1, -1) by the first and third lines at i = -1.
    for (int i = -1; i <= 100; ++i) {
        cells.push_back({i, -1});
        cells.push_back({i, 100});
        cells.push_back({-1, i});
        cells.push_back({100, i});
    }
    for (int block = 0; block < 150; ++block) {
        // A block is 3 wide and 2 high, so even a corner at x = 97 ends at x = 99, inside the
        // ring. Blocks may overlap, which repeats cells in the list.
        int x = Random::Range(0, 97), y = Random::Range(0, 97);
        for (int dx = 0; dx < 3; ++dx)
            for (int dy = 0; dy < 2; ++dy) cells.push_back({x + dx, y + dy});
    }
    GameObject* walls = World::CreateGameObject("Walls");
    walls->setLayer(kWall);
    auto* tiles = walls->AddComponent<TilemapCollider2D>();
    tiles->SetCells(cells);
    auto spawn = [](const char* name, int layer, RigidbodyType2D type, bool trigger, float speed) {
        GameObject* o = World::CreateGameObject(name);
        o->setLayer(layer);
        o->setPosition({Random::Range(1.0f, 99.0f), Random::Range(1.0f, 99.0f)});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->bodyType = type;
        rb->freezeRotation = true;
        auto* c = o->AddComponent<CircleCollider2D>();
        c->radius = 0.3f;
        c->isTrigger = trigger;
        // Normalizing first gives a random direction at a set speed: 3 for monsters, 8 for shots.
        rb->setVelocity(Vec2{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)}.normalized() * speed);
    };
    for (int i = 0; i < actors; ++i) spawn("Monster", 7, RigidbodyType2D::Dynamic, false, 3);
    for (int i = 0; i < shots; ++i) spawn("Shot", 8, RigidbodyType2D::Kinematic, true, 8);
    return tiles;
}

void BM_PhysicsStep(benchmark::State& state) {
    // Shots are half the actors: 60 comes with 30, and 240 with 120.
    BuildLevel(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) / 2);
    // The frame is given exactly one fixed timestep, so simulated time advances by one physics
    // step per pass.
    for (auto _ : state) Loop::Frame(Time::fixedDeltaTime());
    Loop::ResetWorld();
}
BENCHMARK(BM_PhysicsStep)->Arg(60)->Arg(240);

// One steering tick of one monster: target circle, sight ray, obstacle circle and closest points.
void BM_MonsterSensing(benchmark::State& state) {
    BuildLevel(60, 30);
    Vec2 centre{50.5f, 50.5f};
    for (auto _ : state) {
        // BuildLevel uses layers 7, 8 and 10, so this search of layer 6 matches nothing and the
        // ray below can only stop at a wall.
        benchmark::DoNotOptimize(Physics2D::OverlapCircle(centre, 6, 1 << 6));
        benchmark::DoNotOptimize(Physics2D::Raycast(centre, {1, 0.3f}, 6, (1 << kWall) | (1 << 6)));
        for (Collider2D* c : Physics2D::OverlapCircleAll(centre, 3, 1 << kWall))
            benchmark::DoNotOptimize(c->ClosestPoint(centre));
    }
    Loop::ResetWorld();
}
BENCHMARK(BM_MonsterSensing);
}  // namespace
