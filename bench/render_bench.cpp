#include <benchmark/benchmark.h>

#include "engine/core/loop.h"
#include "engine/core/scene.h"
#include "engine/render/backend.h"
#include "engine/render/camera.h"
#include "engine/render/tilemap.h"

using namespace engine;

namespace {
// One frame of drawing a square map of `side` x `side` painted cells through a camera that sees
// about 20 x 11 of them (the game's view), with the map at its default zoom.
void BM_TilemapDraw(benchmark::State& state) {
    render::BackendOptions o;
    render::Init(o);
    Loop::ResetWorld();
    World::CreateScene("Bench");
    const int side = static_cast<int>(state.range(0));
    auto tex = std::make_shared<Texture>(16, 16);
    tex->Fill({0.4f, 0.4f, 0.45f, 1});
    auto tile = Tile::Create(Sprite::Create(tex, {0, 0, 16, 16}, {0.5f, 0.5f}, 16));
    auto* map = World::CreateGameObject("Floor")->AddComponent<Tilemap>();
    std::vector<Vec3i> cells;
    std::vector<std::shared_ptr<TileBase>> tiles;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            cells.emplace_back(x, y, 0);
            tiles.push_back(tile);
        }
    map->SetTiles(cells, tiles);
    GameObject* cam = World::CreateGameObject("Main Camera");
    cam->setPosition({side / 2.0f, side / 2.0f, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5.625f;
    for (auto _ : state) Camera::RenderAll();
    state.SetLabel(std::to_string(side * side) + " cells");
    Loop::ResetWorld();
}
BENCHMARK(BM_TilemapDraw)->Arg(32)->Arg(256)->Unit(benchmark::kMicrosecond);
}  // namespace
