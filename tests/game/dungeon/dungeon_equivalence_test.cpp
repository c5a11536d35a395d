/*
 * Runs the real dungeon generator and a plain reference model from the same seed and demands
 * identical output over thousands of generated cases. Parameters come from a separate generator
 * with a fixed seed, so the cases repeat from run to run and do not disturb the game's random
 * source. The model runs first and its final random state is kept; the source is then seeded again
 * for the real code. Comparing the states at the end catches an extra or missing draw even where
 * the cells and tiles happen to agree.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/dungeon/generator/direction_2d.h"
#include "game/dungeon/generator/room_generation.h"
#include "game/dungeon/generator/wall_generator.h"
#include "game/dungeon/plain_dungeon.h"

using engine::Vec2i;
using engine::Vec3i;
using ProceduralMap::CellSet;
using ProceduralMap::SimpleWalkOptions;
using ProceduralMap::TileId;

namespace {

std::array<std::uint64_t, 4> RandomState() {
    // All four state words are copied, since the source moves on with the next draw and the
    // model's result has to outlast the second run.
    const auto& s = engine::Random::detail::state.s;
    return {s[0], s[1], s[2], s[3]};
}

std::vector<Vec2i> Ordered(const CellSet& set) { return {set.begin(), set.end()}; }

// Every kind gets 0 to 5 variants: no tile, one without a draw, and counts that do and do not
// divide the random source's range evenly.
plain::Palette RandomPalette(std::mt19937_64& pick) {
    plain::Palette p;
    // The counter runs on across the kinds, so no two variants share an id and a tile taken from
    // the wrong kind cannot pass as the right one.
    int next = 0;
    for (auto* kind : {&p.floorTile, &p.topWall, &p.sideLeftWall, &p.sideRightWall, &p.bottomWall,
                       &p.wallInnerCornerDownLeft, &p.wallInnerCornerDownRight, &p.wallDiagonalCornerDownLeft,
                       &p.wallDiagonalCornerDownRight, &p.wallDiagonalCornerUpLeft, &p.wallDiagonalCornerUpRight,
                       &p.wallFull, &p.wallFullEightDirections, &p.wallBottmEightDirections}) {
        const int count = static_cast<int>(pick() % 6);
        for (int i = 0; i < count; ++i) kind->TileBases.push_back(TileId{next++});
    }
    return p;
}

// Both ends are included: for 1 to 12 the remainder is 0 to 11, which gives 1 to 12. hi must not
// be below lo.
int Pick(std::mt19937_64& pick, int lo, int hi) { return lo + static_cast<int>(pick() % static_cast<std::uint64_t>(hi - lo + 1)); }

struct Case {
    std::uint64_t seed;
    Vec2i start;
    int box, minSize, space, step, times;
    bool reset;
    // Holds the parameters needed to recognise a failing case; the palette is not part of it and
    // comes from the draws that follow.
    std::string Describe() const {
        return "seed " + std::to_string(seed) + " start " + std::to_string(start.x) + "," + std::to_string(start.y) +
               " box " + std::to_string(box) + " min " + std::to_string(minSize) + " space " +
               std::to_string(space) + " step " + std::to_string(step) + " times " + std::to_string(times) +
               (reset ? " reset" : "");
    }
};

}  // namespace

// The whole build of a level (partition, room walks, corridors, wall marks, floor and wall
// tiles) against the plain model: same cells in the same order, same tiles, same random state.
TEST(DungeonEquivalence, RoomBoxBuildMatchesThePlainModelOverSeededCases) {
    std::mt19937_64 pick(20261226);
    for (int n = 0; n < 3000; ++n) {
        Case c;
        c.seed = pick();
        c.start = {Pick(pick, -60, 60), Pick(pick, -60, 60)};
        c.minSize = Pick(pick, 1, 12);
        // Wide enough for many rooms, not so many that the chain search dominates the run.
        c.box = n % 4 == 0 ? Pick(pick, c.minSize, 2 * c.minSize) : Pick(pick, c.minSize, std::min(110, 20 * c.minSize));
        c.space = Pick(pick, -2, 4);
        c.step = Pick(pick, 0, 14);
        c.times = Pick(pick, 0, 12);
        c.reset = pick() % 2 == 0;
        const plain::Palette palette = RandomPalette(pick);
        SCOPED_TRACE(c.Describe());

        engine::Random::Seed(c.seed);
        const plain::Level model = plain::RoomBox(c.start, c.box, c.minSize, c.space, c.step, c.times, c.reset);
        const std::vector<Vec3i> modelWalls = plain::Walls(model.floor);
        const plain::Painted modelTiles = plain::Paint(palette, model.floor, modelWalls);
        // Taken after painting, because choosing among tile variants also draws from the source.
        const auto modelState = RandomState();

        engine::Random::Seed(c.seed);
        SimpleWalkOptions o;
        o.start = c.start;
        o.step = c.step;
        o.times = c.times;
        o.resetStart = c.reset;
        CellSet floors, corridor;
        std::vector<engine::BoundsInt> rooms;
        ASSERT_TRUE(ProceduralMap::GenerateRoomBoxFloor(o, c.box, c.minSize, c.space, floors, rooms, corridor));
        // Floor tiles are chosen before wall tiles. Swapping the two calls would hand each the
        // other's draws and break the match with the model.
        const auto floorTiles = palette.FloorTiles(floors);
        const auto walls =
            ProceduralMap::WallGenerator::FindWallsInDirections(floors, ProceduralMap::Direction2D::EightDir);
        const auto wallTiles = palette.WallTiles(walls);

        ASSERT_EQ(rooms, model.rooms);
        // Order matters here, not just content: tiles are compared by position in the list, so the
        // same cells in another order would pair with other draws.
        ASSERT_EQ(Ordered(floors), model.floor.order());
        ASSERT_EQ(Ordered(corridor), model.corridor.order());
        // Iteration and lookup are separate questions to a CellSet, so each cell that was listed
        // must also be found by contains.
        for (Vec2i cell : model.floor.order()) ASSERT_TRUE(floors.contains(cell));
        for (Vec2i cell : model.corridor.order()) ASSERT_TRUE(corridor.contains(cell));
        ASSERT_EQ(walls, modelWalls);
        ASSERT_EQ(floorTiles.tiles, modelTiles.floorTiles);
        ASSERT_EQ(wallTiles.tiles, modelTiles.wallTiles);
        ASSERT_EQ(floorTiles.cells.size(), floors.size());
        // The painted cell takes x and y from the wall entry but has z = 0, whatever z the entry
        // carries.
        for (std::size_t i = 0; i < walls.size(); ++i) ASSERT_EQ(wallTiles.cells[i], (Vec3i{walls[i].x, walls[i].y, 0}));
        ASSERT_EQ(RandomState(), modelState);
    }
}

// The single walk and the corridors-first floor share the walk with the rooms.
TEST(DungeonEquivalence, WalkAndCorridorFirstFloorsMatchThePlainModel) {
    std::mt19937_64 pick(7);
    for (int n = 0; n < 500; ++n) {
        const std::uint64_t seed = pick();
        SimpleWalkOptions o;
        o.start = {Pick(pick, -100, 100), Pick(pick, -100, 100)};
        o.step = Pick(pick, 0, 30);
        o.times = Pick(pick, 0, 20);
        o.resetStart = pick() % 2 == 0;
        const int length = Pick(pick, 0, 8), count = Pick(pick, 0, 12);
        SCOPED_TRACE("seed " + std::to_string(seed));

        engine::Random::Seed(seed);
        const plain::Cells walk = plain::Walk(o.start, o.step, o.times, o.resetStart);
        // Follows the walk without a new seed, so it starts from the state the walk left. The real
        // code below must keep the same order, and a wrong number of draws in its walk would also
        // upset its corridors.
        const plain::Cells corridors = plain::CorridorFirst(o.start, length, count, o.step, o.times);
        const auto modelState = RandomState();

        engine::Random::Seed(seed);
        ASSERT_EQ(Ordered(ProceduralMap::GenerateWalkFloor(o)), walk.order());
        ASSERT_EQ(Ordered(ProceduralMap::GenerateCorridorFirstFloor(o, length, count)), corridors.order());
        ASSERT_EQ(RandomState(), modelState);
    }
}
