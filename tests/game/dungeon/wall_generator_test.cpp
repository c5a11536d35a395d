/*
 * Checks the search for wall cells around a floor: each non-floor neighbour of a floor cell comes
 * out once, as x, y and a mark of which of its own neighbours are floor. Small floors are compared
 * with written-out lists, generated ones with the ring property and with a plain reference search.
 * Whole results are compared as ordered lists, so walls must appear floor cell by floor cell and,
 * within a cell, in direction order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/random.h"
#include "game/dungeon/generator/direction_2d.h"
#include "game/dungeon/generator/room_generation.h"
#include "game/dungeon/generator/wall_generator.h"

using engine::Vec2i;
using engine::Vec3i;
using ProceduralMap::CellSet;
using ProceduralMap::Direction2D;
using ProceduralMap::WallCells;
using ProceduralMap::WallGenerator;

TEST(WallGenerator, ASingleFloorCellHasEightWallsWithTheirMarks) {
    // A mark looks from the wall back to the floor: the wall at (0, 1) lies above the cell, has
    // floor below it and so gets 8, not the 128 of up.
    const WallCells walls = WallGenerator::FindWallsInDirections(CellSet{{0, 0}}, Direction2D::EightDir);
    EXPECT_EQ(
        walls,
        (WallCells{{0, 1, 8}, {1, 1, 4}, {1, 0, 2}, {1, -1, 1}, {0, -1, 128}, {-1, -1, 64}, {-1, 0, 32}, {-1, 1, 16}}));
}

TEST(WallGenerator, ACellNextToSeveralFloorCellsIsHeldOnce) {
    const WallCells walls = WallGenerator::FindWallsInDirections(CellSet{{0, 0}, {1, 0}}, Direction2D::EightDir);
    // The two cells form a 2 by 1 block inside a 4 by 3 box, and 12 - 2 leaves 10.
    EXPECT_EQ(walls.size(), 10u);
    // Above the left cell: floor below (8) and down-right (16).
    EXPECT_NE(std::find(walls.begin(), walls.end(), Vec3i{0, 1, 24}), walls.end());
    // Only x and y are compared, because whole entries would differ if one cell were held twice
    // with different marks.
    for (std::size_t i = 0; i < walls.size(); ++i)
        for (std::size_t j = i + 1; j < walls.size(); ++j) EXPECT_FALSE(walls[i].xy() == walls[j].xy());
}

TEST(WallGenerator, OnlyTheGivenDirectionsAreSearched) {
    const WallCells walls = WallGenerator::FindWallsInDirections(CellSet{{0, 0}}, Direction2D::BasicDir);
    EXPECT_EQ(walls, (WallCells{{0, 1, 8}, {1, 0, 2}, {0, -1, 128}, {-1, 0, 32}}));
}

// Every mark 0..255 read back from a floor laid out by its bits.
TEST(WallGenerator, MarkHasOneBitPerDirectionUpFirst) {
    for (int mark = 0; mark < 256; ++mark) {
        CellSet floor;
        // Bit 128 >> i stands for EightDir[i]. Mark 40 is 32 + 8, so floor is laid at i = 2,
        // right, and at i = 4, down.
        for (int i = 0; i < 8; ++i)
            if (mark & (128 >> i)) floor.insert(Vec2i{5, 5} + Direction2D::EightDir[static_cast<std::size_t>(i)]);
        EXPECT_EQ(WallGenerator::GetWallTypeMark(floor, {5, 5}), mark);
    }
}

// On a generated map the walls are exactly the non-floor cells touching the floor.
TEST(WallGenerator, WallsRingTheGeneratedFloorExactly) {
    ProceduralMap::SimpleWalkOptions options;
    options.step = 10;
    options.times = 10;
    options.resetStart = true;
    CellSet floors, corridor;
    std::vector<engine::BoundsInt> rooms;
    engine::Random::Seed(21);
    ASSERT_TRUE(ProceduralMap::GenerateRoomBoxFloor(options, 60, 5, 1, floors, rooms, corridor));
    const WallCells walls = WallGenerator::FindWallsInDirections(floors, Direction2D::EightDir);
    CellSet wallCells;
    // This loop shows that no listed wall is wrong or doubled; the loop over the floor after it
    // shows that none is missing.
    for (const Vec3i& w : walls) {
        EXPECT_FALSE(floors.contains(w.xy()));
        EXPECT_TRUE(wallCells.insert(w.xy()));
        EXPECT_GE(w.z, 1);
        EXPECT_EQ(w.z, WallGenerator::GetWallTypeMark(floors, w.xy()));
    }
    for (Vec2i f : floors)
        for (Vec2i d : Direction2D::EightDir) EXPECT_TRUE(floors.contains(f + d) || wallCells.contains(f + d));
}

namespace {

// The search as written, one set look-up at a time.
WallCells NaiveWalls(const CellSet& floors) {
    WallCells walls;
    CellSet seen;
    // A cell enters seen only once it is known not to be floor, and insert returns false for a
    // repeat, so the first sighting fixes a wall's place in the list.
    for (Vec2i f : floors)
        for (Vec2i d : Direction2D::EightDir)
            if (!floors.contains(f + d) && seen.insert(f + d))
                walls.emplace_back(f.x + d.x, f.y + d.y, WallGenerator::GetWallTypeMark(floors, f + d));
    return walls;
}

}  // namespace

// Dense floors go through a flat grid, sparse ones through the set: both give the same walls.
TEST(WallGenerator, DenseAndSparseFloorsGiveTheWallsOfTheNaiveSearch) {
    ProceduralMap::SimpleWalkOptions options;
    options.step = 12;
    options.times = 8;
    for (int seed = 0; seed < 6; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        CellSet floors, corridor;
        std::vector<engine::BoundsInt> rooms;
        ASSERT_TRUE(ProceduralMap::GenerateRoomBoxFloor(options, 70, 4 + seed, seed % 2, floors, rooms, corridor));
        EXPECT_EQ(WallGenerator::FindWallsInDirections(floors, Direction2D::EightDir), NaiveWalls(floors));
        // Far-apart islands make the floor's box mostly empty.
        CellSet sparse = floors;
        sparse.insert({100000, -100000});
        // This island and the one before it lie 2147583000 apart on both axes, more than the
        // 2147483647 a 32-bit int can hold, so the box size cannot be worked out in int. The
        // coordinates still leave room for their neighbours.
        sparse.insert({-2147483000, 2147483000});
        EXPECT_EQ(WallGenerator::FindWallsInDirections(sparse, Direction2D::EightDir), NaiveWalls(sparse));
    }
}

// CreateWalls accepts this plain struct because it has SetWallTiles. Copying each argument lets
// the test count the calls and compare their content afterwards.
struct RecordingVisualizer {
    std::vector<WallCells> calls;
    void SetWallTiles(const WallCells& walls) { calls.push_back(walls); }
};

TEST(WallGenerator, CreateWallsHandsTheEightDirectionWallsToThePainterOnce) {
    RecordingVisualizer painter;
    const CellSet floor{{0, 0}, {0, 1}};
    WallGenerator::CreateWalls(floor, painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_EQ(painter.calls[0], WallGenerator::FindWallsInDirections(floor, Direction2D::EightDir));
}
