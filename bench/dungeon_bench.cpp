// Full generation of a level's 100 x 100 box (partition, room walks, corridors, wall marks, floor
// and wall tile choice) beside libtcod's classic BSP dungeon on the same box (split to depth 12
// with nodes of at least 5, a room carved per leaf, siblings joined by corridors).
// BM_DungeonRatio runs both in turn and reports ours / peer in its "ratio" counter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "game/dungeon/generator/direction_2d.h"
#include "game/dungeon/generator/room_generation.h"
#include "game/dungeon/generator/tile_id.h"
#include "game/dungeon/generator/tile_palette.h"
#include "game/dungeon/generator/wall_generator.h"

#if MIMIC_HAVE_TCOD
#include <libtcod/bsp.h>
#include <libtcod/mersenne.h>
#endif

namespace {

using ProceduralMap::TileId;
using Palette = ProceduralMap::TilePalette<TileId>;

constexpr int kBoxSize = 100;
constexpr int kMinSize = 5;

// Floor variants and two variants of every wall kind, so the tile choice draws as in a level.
Palette BenchPalette() {
    Palette p;
    int next = 0;
    auto variants = [&next](int count) {
        ProceduralMap::TileVariants<TileId> v;
        for (int i = 0; i < count; ++i) v.TileBases.push_back(TileId{next++});
        return v;
    };
    p.floorTile = variants(4);
    for (auto* kind : {&p.topWall, &p.sideLeftWall, &p.sideRightWall, &p.bottomWall, &p.wallInnerCornerDownLeft,
                       &p.wallInnerCornerDownRight, &p.wallDiagonalCornerDownLeft, &p.wallDiagonalCornerDownRight,
                       &p.wallDiagonalCornerUpLeft, &p.wallDiagonalCornerUpRight, &p.wallFull,
                       &p.wallFullEightDirections, &p.wallBottmEightDirections})
        *kind = variants(2);
    return p;
}

// The walk of the level's rooms: ten walks of ten steps from the centre of each room.
ProceduralMap::SimpleWalkOptions LevelOptions(int step = 10, int times = 10) {
    ProceduralMap::SimpleWalkOptions o;
    o.step = step;
    o.times = times;
    o.resetStart = true;
    return o;
}
constexpr int kSpace = 1;

struct OurLevel {
    ProceduralMap::CellSet floors;
    std::vector<engine::BoundsInt> rooms;
    ProceduralMap::CellSet corridors;
    ProceduralMap::TileBatch<TileId> floorTiles;
    ProceduralMap::TileBatch<TileId> wallTiles;
};

void GenerateOurs(OurLevel& level, const ProceduralMap::SimpleWalkOptions& options, const Palette& palette,
                  bool paint) {
    ProceduralMap::GenerateRoomBoxFloor(options, kBoxSize, kMinSize, kSpace, level.floors, level.rooms,
                                        level.corridors);
    if (!paint) return;
    level.floorTiles = palette.FloorTiles(level.floors);
    level.wallTiles = palette.WallTiles(
        ProceduralMap::WallGenerator::FindWallsInDirections(level.floors, ProceduralMap::Direction2D::EightDir));
}

void BM_MimicDungeon(benchmark::State& state) {
    const bool paint = state.range(0) != 0;
    const auto options = LevelOptions();
    const Palette palette = BenchPalette();
    engine::Random::Seed(2024);
    OurLevel level;
    double rooms = 0, floor = 0, walls = 0;
    for (auto _ : state) {
        GenerateOurs(level, options, palette, paint);
        benchmark::DoNotOptimize(level.wallTiles.tiles.data());
        rooms += static_cast<double>(level.rooms.size());
        floor += static_cast<double>(level.floors.size());
        walls += static_cast<double>(level.wallTiles.cells.size());
    }
    state.counters["rooms"] = benchmark::Counter(rooms, benchmark::Counter::kAvgIterations);
    state.counters["floor"] = benchmark::Counter(floor, benchmark::Counter::kAvgIterations);
    state.counters["walls"] = benchmark::Counter(walls, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MimicDungeon)->ArgName("walls_and_tiles")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The stages on one generated level, to see where the time goes.
void BM_MimicDungeonWalls(benchmark::State& state) {
    engine::Random::Seed(2024);
    OurLevel level;
    GenerateOurs(level, LevelOptions(), BenchPalette(), false);
    for (auto _ : state) {
        auto walls =
            ProceduralMap::WallGenerator::FindWallsInDirections(level.floors, ProceduralMap::Direction2D::EightDir);
        benchmark::DoNotOptimize(walls.data());
    }
}
BENCHMARK(BM_MimicDungeonWalls)->Unit(benchmark::kMicrosecond);

void BM_MimicDungeonPaint(benchmark::State& state) {
    engine::Random::Seed(2024);
    const Palette palette = BenchPalette();
    OurLevel level;
    GenerateOurs(level, LevelOptions(), palette, false);
    const auto walls =
        ProceduralMap::WallGenerator::FindWallsInDirections(level.floors, ProceduralMap::Direction2D::EightDir);
    for (auto _ : state) {
        auto floorTiles = palette.FloorTiles(level.floors);
        auto wallTiles = palette.WallTiles(walls);
        benchmark::DoNotOptimize(floorTiles.tiles.data());
        benchmark::DoNotOptimize(wallTiles.tiles.data());
    }
}
BENCHMARK(BM_MimicDungeonPaint)->Unit(benchmark::kMicrosecond);

// The shared random source's cost per integer draw, which bounds the walks and the painting.
void BM_SharedRandomDraw(benchmark::State& state) {
    engine::Random::Seed(2024);
    for (auto _ : state) benchmark::DoNotOptimize(engine::Random::Range(0, 4));
}
BENCHMARK(BM_SharedRandomDraw);

#if MIMIC_HAVE_TCOD

// libtcod's classic BSP dungeon on a flat grid; '#' rock, ' ' floor.
struct TcodLevel {
    std::vector<char> map;
    TCOD_random_t rng = nullptr;
    int rooms = 0;
    char& At(int x, int y) { return map[static_cast<std::size_t>(y * kBoxSize + x)]; }
};

void VLine(TcodLevel& l, int x, int y1, int y2) {
    if (y1 > y2) std::swap(y1, y2);
    for (int y = y1; y <= y2; ++y) l.At(x, y) = ' ';
}
// Dig up (or down) from y until floor is met or the box ends.
void VLineUp(TcodLevel& l, int x, int y) {
    while (y >= 0 && l.At(x, y) != ' ') l.At(x, y--) = ' ';
}
void VLineDown(TcodLevel& l, int x, int y) {
    while (y < kBoxSize && l.At(x, y) != ' ') l.At(x, y++) = ' ';
}
void HLine(TcodLevel& l, int x1, int y, int x2) {
    if (x1 > x2) std::swap(x1, x2);
    for (int x = x1; x <= x2; ++x) l.At(x, y) = ' ';
}
void HLineLeft(TcodLevel& l, int x, int y) {
    while (x >= 0 && l.At(x, y) != ' ') l.At(x--, y) = ' ';
}
void HLineRight(TcodLevel& l, int x, int y) {
    while (x < kBoxSize && l.At(x, y) != ' ') l.At(x++, y) = ' ';
}

constexpr int kTcodRoomMin = kMinSize - 1;  // a node of 5 keeps one wall cell

bool TcodVisit(TCOD_bsp_t* node, void* data) {
    TcodLevel& l = *static_cast<TcodLevel*>(data);
    if (TCOD_bsp_is_leaf(node)) {
        int minx = node->x + 1, maxx = node->x + node->w - 1;
        int miny = node->y + 1, maxy = node->y + node->h - 1;
        if (maxx == kBoxSize - 1) --maxx;
        if (maxy == kBoxSize - 1) --maxy;
        minx = TCOD_random_get_int(l.rng, minx, maxx - kTcodRoomMin + 1);
        miny = TCOD_random_get_int(l.rng, miny, maxy - kTcodRoomMin + 1);
        maxx = TCOD_random_get_int(l.rng, minx + kTcodRoomMin - 1, maxx);
        maxy = TCOD_random_get_int(l.rng, miny + kTcodRoomMin - 1, maxy);
        node->x = minx;
        node->y = miny;
        node->w = maxx - minx + 1;
        node->h = maxy - miny + 1;
        for (int y = miny; y <= maxy; ++y)
            for (int x = minx; x <= maxx; ++x) l.At(x, y) = ' ';
        ++l.rooms;
        return true;
    }
    TCOD_bsp_t* left = TCOD_bsp_left(node);
    TCOD_bsp_t* right = TCOD_bsp_right(node);
    node->x = std::min(left->x, right->x);
    node->y = std::min(left->y, right->y);
    node->w = std::max(left->x + left->w, right->x + right->w) - node->x;
    node->h = std::max(left->y + left->h, right->y + right->h) - node->y;
    if (node->horizontal) {
        if (left->x + left->w - 1 < right->x || right->x + right->w - 1 < left->x) {
            const int x1 = TCOD_random_get_int(l.rng, left->x, left->x + left->w - 1);
            const int x2 = TCOD_random_get_int(l.rng, right->x, right->x + right->w - 1);
            const int y = TCOD_random_get_int(l.rng, left->y + left->h, right->y);
            VLineUp(l, x1, y - 1);
            HLine(l, x1, y, x2);
            VLineDown(l, x2, y + 1);
        } else {
            const int x = TCOD_random_get_int(l.rng, std::max(left->x, right->x),
                                              std::min(left->x + left->w - 1, right->x + right->w - 1));
            VLineDown(l, x, right->y);
            VLineUp(l, x, right->y - 1);
        }
    } else {
        if (left->y + left->h - 1 < right->y || right->y + right->h - 1 < left->y) {
            const int y1 = TCOD_random_get_int(l.rng, left->y, left->y + left->h - 1);
            const int y2 = TCOD_random_get_int(l.rng, right->y, right->y + right->h - 1);
            const int x = TCOD_random_get_int(l.rng, left->x + left->w, right->x);
            HLineLeft(l, x - 1, y1);
            VLine(l, x, y1, y2);
            HLineRight(l, x + 1, y2);
        } else {
            const int y = TCOD_random_get_int(l.rng, std::max(left->y, right->y),
                                              std::min(left->y + left->h - 1, right->y + right->h - 1));
            HLineLeft(l, right->x - 1, y);
            HLineRight(l, right->x, y);
        }
    }
    return true;
}

void GeneratePeer(TcodLevel& l) {
    l.map.assign(static_cast<std::size_t>(kBoxSize * kBoxSize), '#');
    l.rooms = 0;
    TCOD_bsp_t* bsp = TCOD_bsp_new_with_size(0, 0, kBoxSize, kBoxSize);
    TCOD_bsp_split_recursive(bsp, l.rng, 12, kMinSize, kMinSize, 1.5f, 1.5f);
    TCOD_bsp_traverse_inverted_level_order(bsp, TcodVisit, &l);
    TCOD_bsp_delete(bsp);
}

void BM_TcodDungeon(benchmark::State& state) {
    TcodLevel level;
    level.rng = TCOD_random_new_from_seed(TCOD_RNG_MT, 2024);
    double rooms = 0, floor = 0;
    for (auto _ : state) {
        GeneratePeer(level);
        benchmark::DoNotOptimize(level.map.data());
        rooms += level.rooms;
        for (char c : level.map) floor += c == ' ' ? 1 : 0;
    }
    TCOD_random_delete(level.rng);
    state.counters["rooms"] = benchmark::Counter(rooms, benchmark::Counter::kAvgIterations);
    state.counters["floor"] = benchmark::Counter(floor, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TcodDungeon)->Unit(benchmark::kMicrosecond);

// Both generators in turn on the same box; "ratio" is our time over the peer's. The arguments are
// the walk's step and times: one walk step and one tile variant are one draw each from the shared
// random source, so the walk length sets most of our cost.
void BM_DungeonRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto options = LevelOptions(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Palette palette = BenchPalette();
    engine::Random::Seed(2024);
    OurLevel ours;
    TcodLevel peer;
    peer.rng = TCOD_random_new_from_seed(TCOD_RNG_MT, 2024);
    std::chrono::duration<double, std::micro> oursTime{0}, peerTime{0};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        GenerateOurs(ours, options, palette, true);
        benchmark::DoNotOptimize(ours.wallTiles.tiles.data());
        const auto t1 = Clock::now();
        GeneratePeer(peer);
        benchmark::DoNotOptimize(peer.map.data());
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        peerTime += t2 - t1;
    }
    TCOD_random_delete(peer.rng);
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = oursTime.count() / n;
    state.counters["peer_us"] = peerTime.count() / n;
    state.counters["ratio"] = oursTime.count() / peerTime.count();
    state.counters["floor"] = static_cast<double>(ours.floors.size());
}
BENCHMARK(BM_DungeonRatio)
    ->ArgNames({"step", "times"})
    ->Args({10, 10})
    ->Args({6, 6})
    ->Args({4, 4})
    ->Unit(benchmark::kMicrosecond);

#endif

}  // namespace
