// A level's build on its square box, stage by stage, beside libtcod's classic BSP dungeon on the
// same box (split to depth 12 with nodes of at least the minimum size, a room carved per leaf,
// siblings joined by corridors). libtcod stops at floor: it finds no walls and chooses no tiles.
//
// BM_DungeonRatio runs ours and the peer in turn in one loop and reports
//   ratio_floors  ours without walls and painting (partition, room walks, corridors) / peer
//   ratio_full    ours with wall marks, floor and wall tile choice and their batches / peer
// on the game's widest box (100, minimum 5) and on the shipped level's settings (64, minimum 8).
// "Painting" here ends at the batches handed to a tilemap; the tilemap's own work is not counted.
// The BM_DungeonStage rows time one stage each on a fixed level (manual time, setup untimed);
// the room walks are the floors less the partition and the corridors.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "game/dungeon/generator/direction_2d.h"
#include "game/dungeon/generator/procedural_map_algorithm.h"
#include "game/dungeon/generator/room_box.h"
#include "game/dungeon/generator/room_generation.h"
#include "game/dungeon/generator/tile_id.h"
#include "game/dungeon/generator/tile_palette.h"
#include "game/dungeon/generator/wall_generator.h"

#if MIMIC_HAVE_TCOD
#include <libtcod/bsp.h>
#include <libtcod/mersenne.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::duration<double, std::micro>;
using ProceduralMap::TileId;
using Palette = ProceduralMap::TilePalette<TileId>;

constexpr int kBoxSize = 100;
constexpr int kMinSize = 5;
constexpr int kSpace = 1;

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
ProceduralMap::SimpleWalkOptions LevelOptions() {
    ProceduralMap::SimpleWalkOptions o;
    o.step = 10;
    o.times = 10;
    o.resetStart = true;
    return o;
}

struct OurLevel {
    int box = kBoxSize;
    int minSize = kMinSize;
    ProceduralMap::CellSet floors;
    std::vector<engine::BoundsInt> rooms;
    ProceduralMap::CellSet corridors;
    ProceduralMap::TileBatch<TileId> floorTiles;
    ProceduralMap::TileBatch<TileId> wallTiles;
};

void BuildFloors(OurLevel& level, const ProceduralMap::SimpleWalkOptions& options) {
    ProceduralMap::GenerateRoomBoxFloor(options, level.box, level.minSize, kSpace, level.floors, level.rooms,
                                        level.corridors);
}

// What a generator does after the floor: floor tiles, then the walls and their tiles.
void BuildWallsAndPaint(OurLevel& level, const Palette& palette) {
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
        BuildFloors(level, options);
        if (paint) BuildWallsAndPaint(level, palette);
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

enum Stage { kPartition, kFloors, kCorridors, kWalls, kFloorPaint, kWallPaint };

// One stage on a level of the 100 box; each iteration starts from the same input.
void BM_DungeonStage(benchmark::State& state) {
    const auto stage = static_cast<Stage>(state.range(0));
    const auto options = LevelOptions();
    const Palette palette = BenchPalette();
    const engine::BoundsInt box = ProceduralMap::MakeBox(0, 0, kBoxSize, kBoxSize);
    // The level's rooms, their raw walks (the corridors' input) and a whole floor, from one seed.
    engine::Random::Seed(2024);
    std::vector<engine::BoundsInt> rooms;
    ProceduralMap::ProceduralMapAlgorithm::BinarySplit(rooms, box, kMinSize);
    ProceduralMap::CellSet walked;
    walked.UseDenseArea(-1, -1, kBoxSize + 2, kBoxSize + 2);
    for (const engine::BoundsInt& r : rooms)
        walked.UnionWith(ProceduralMap::ProceduralMapAlgorithm::SimpleRandomWalkLimitGenerate(
            ProceduralMap::BoxCenterCell(r), options.step, options.times, options.resetStart,
            {r.xMin() + kSpace, r.yMin() + kSpace}, {r.xMax() - kSpace, r.yMax() - kSpace}));
    OurLevel level;
    BuildFloors(level, options);
    const auto walls =
        ProceduralMap::WallGenerator::FindWallsInDirections(level.floors, ProceduralMap::Direction2D::EightDir);
    for (auto _ : state) {
        std::vector<engine::BoundsInt> parts;
        ProceduralMap::CellSet floor = walked, corridor;
        corridor.UseDenseArea(-1, -1, kBoxSize + 2, kBoxSize + 2);  // as the build indexes it
        const Clock::time_point t0 = Clock::now();
        switch (stage) {
            case kPartition:
                ProceduralMap::ProceduralMapAlgorithm::BinarySplit(parts, box, kMinSize);
                benchmark::DoNotOptimize(parts.data());
                break;
            case kFloors:
                BuildFloors(level, options);
                benchmark::DoNotOptimize(level.floors.cells().data());
                break;
            case kCorridors:
                ProceduralMap::ProceduralMapAlgorithm::ConnectRooms(rooms, floor, corridor);
                benchmark::DoNotOptimize(corridor.cells().data());
                break;
            case kWalls: {
                auto found = ProceduralMap::WallGenerator::FindWallsInDirections(level.floors,
                                                                                  ProceduralMap::Direction2D::EightDir);
                benchmark::DoNotOptimize(found.data());
                break;
            }
            case kFloorPaint: {
                auto batch = palette.FloorTiles(level.floors);
                benchmark::DoNotOptimize(batch.tiles.data());
                break;
            }
            case kWallPaint: {
                auto batch = palette.WallTiles(walls);
                benchmark::DoNotOptimize(batch.tiles.data());
                break;
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(BM_DungeonStage)
    ->ArgName("stage")
    ->DenseRange(kPartition, kWallPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The shared random source's cost per integer draw; the design fixes the number of draws (one
// per walk step, per partition cut, per tile variant), so this bounds the build from below.
void BM_SharedRandomDraw(benchmark::State& state) {
    engine::Random::Seed(2024);
    for (auto _ : state) benchmark::DoNotOptimize(engine::Random::Range(0, 4));
}
BENCHMARK(BM_SharedRandomDraw);

// The same draws from a stream, with the state in registers: the floor of a walk step's cost.
void BM_StreamRandomDraw(benchmark::State& state) {
    engine::Random::Seed(2024);
    for (auto _ : state) {
        engine::Random::Stream random;
        int sum = 0;
        for (int i = 0; i < 1000; ++i) sum += random.Range(0, 4);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StreamRandomDraw);

#if MIMIC_HAVE_TCOD

// libtcod's classic BSP dungeon on a flat grid; '#' rock, ' ' floor.
struct TcodLevel {
    int box = kBoxSize;
    int minSize = kMinSize;
    std::vector<char> map;
    TCOD_random_t rng = nullptr;
    int rooms = 0;
    char& At(int x, int y) { return map[static_cast<std::size_t>(y * box + x)]; }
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
    while (y < l.box && l.At(x, y) != ' ') l.At(x, y++) = ' ';
}
void HLine(TcodLevel& l, int x1, int y, int x2) {
    if (x1 > x2) std::swap(x1, x2);
    for (int x = x1; x <= x2; ++x) l.At(x, y) = ' ';
}
void HLineLeft(TcodLevel& l, int x, int y) {
    while (x >= 0 && l.At(x, y) != ' ') l.At(x--, y) = ' ';
}
void HLineRight(TcodLevel& l, int x, int y) {
    while (x < l.box && l.At(x, y) != ' ') l.At(x++, y) = ' ';
}

bool TcodVisit(TCOD_bsp_t* node, void* data) {
    TcodLevel& l = *static_cast<TcodLevel*>(data);
    if (TCOD_bsp_is_leaf(node)) {
        const int roomMin = l.minSize - 1;  // a node of the minimum size keeps one wall cell
        int minx = node->x + 1, maxx = node->x + node->w - 1;
        int miny = node->y + 1, maxy = node->y + node->h - 1;
        if (maxx == l.box - 1) --maxx;
        if (maxy == l.box - 1) --maxy;
        minx = TCOD_random_get_int(l.rng, minx, maxx - roomMin + 1);
        miny = TCOD_random_get_int(l.rng, miny, maxy - roomMin + 1);
        maxx = TCOD_random_get_int(l.rng, minx + roomMin - 1, maxx);
        maxy = TCOD_random_get_int(l.rng, miny + roomMin - 1, maxy);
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
    l.map.assign(static_cast<std::size_t>(l.box * l.box), '#');
    l.rooms = 0;
    TCOD_bsp_t* bsp = TCOD_bsp_new_with_size(0, 0, l.box, l.box);
    TCOD_bsp_split_recursive(bsp, l.rng, 12, l.minSize, l.minSize, 1.5f, 1.5f);
    TCOD_bsp_traverse_inverted_level_order(bsp, TcodVisit, &l);
    TCOD_bsp_delete(bsp);
}

double FloorCells(const TcodLevel& l) {
    double floor = 0;
    for (char c : l.map) floor += c == ' ' ? 1 : 0;
    return floor;
}

// The peer alone; its timed loop makes maps and nothing else.
void BM_TcodDungeon(benchmark::State& state) {
    TcodLevel level;
    level.rng = TCOD_random_new_from_seed(TCOD_RNG_MT, 2024);
    double rooms = 0;
    for (auto _ : state) {
        GeneratePeer(level);
        benchmark::DoNotOptimize(level.map.data());
        rooms += level.rooms;
    }
    TCOD_random_delete(level.rng);
    state.counters["rooms"] = benchmark::Counter(rooms, benchmark::Counter::kAvgIterations);
    state.counters["floor"] = FloorCells(level);  // of the last map
}
BENCHMARK(BM_TcodDungeon)->Unit(benchmark::kMicrosecond);

// Ours and the peer in turn on the same box, each timed on its own; the arguments are the box
// side and the minimum room size (both generators), with the level's walk and an inset of 1.
void BM_DungeonRatio(benchmark::State& state) {
    const auto options = LevelOptions();
    const Palette palette = BenchPalette();
    engine::Random::Seed(2024);
    OurLevel ours;
    ours.box = static_cast<int>(state.range(0));
    ours.minSize = static_cast<int>(state.range(1));
    TcodLevel peer;
    peer.box = ours.box;
    peer.minSize = ours.minSize;
    peer.rng = TCOD_random_new_from_seed(TCOD_RNG_MT, 2024);
    Micros floorsTime{0}, paintTime{0}, peerTime{0};
    double ourRooms = 0, peerRooms = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        BuildFloors(ours, options);
        benchmark::DoNotOptimize(ours.floors.cells().data());
        const auto t1 = Clock::now();
        BuildWallsAndPaint(ours, palette);
        benchmark::DoNotOptimize(ours.wallTiles.tiles.data());
        const auto t2 = Clock::now();
        GeneratePeer(peer);
        benchmark::DoNotOptimize(peer.map.data());
        const auto t3 = Clock::now();
        floorsTime += t1 - t0;
        paintTime += t2 - t1;
        peerTime += t3 - t2;
        ourRooms += static_cast<double>(ours.rooms.size());
        peerRooms += peer.rooms;
    }
    TCOD_random_delete(peer.rng);
    const double n = static_cast<double>(state.iterations());
    state.counters["floors_us"] = floorsTime.count() / n;
    state.counters["walls_paint_us"] = paintTime.count() / n;
    state.counters["peer_us"] = peerTime.count() / n;
    state.counters["ratio_floors"] = floorsTime.count() / peerTime.count();
    state.counters["ratio_full"] = (floorsTime + paintTime).count() / peerTime.count();
    state.counters["rooms"] = ourRooms / n;
    state.counters["peer_rooms"] = peerRooms / n;
    state.counters["floor"] = static_cast<double>(ours.floors.size());
    state.counters["peer_floor"] = FloorCells(peer);
}
BENCHMARK(BM_DungeonRatio)->ArgNames({"box", "min"})->Args({100, 5})->Args({64, 8})->Unit(benchmark::kMicrosecond);

#endif

}  // namespace
