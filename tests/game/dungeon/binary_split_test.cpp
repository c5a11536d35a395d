/*
 * Checks how a box is cut into rooms, first against exact results and then against rules that hold
 * for whatever cuts are drawn. The exact tests seed the shared random source, make the expected
 * draw themselves, then seed it again with the same value, so the splitter repeats the draw they
 * have just seen. The parameterized test runs four boxes over twenty seeds and checks size,
 * containment and overlap without predicting a cut. The last test covers minimum sizes that the
 * splitter refuses.
 */
#include <gtest/gtest.h>

#include <queue>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/dungeon/generator/procedural_map_algorithm.h"
#include "game/dungeon/generator/room_box.h"

using engine::BoundsInt;
using ProceduralMap::MakeBox;
using ProceduralMap::ProceduralMapAlgorithm;

namespace {

std::vector<BoundsInt> Split(BoundsInt box, int minSize) {
    std::vector<BoundsInt> rooms;
    ProceduralMapAlgorithm::BinarySplit(rooms, box, minSize);
    return rooms;
}

bool Overlap(const BoundsInt& a, const BoundsInt& b) {
    // Strict comparisons let rooms share an edge: spans 0 to 5 and 5 to 10 give 5 < 5, which is
    // false, so they do not overlap.
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

}  // namespace

TEST(BinarySplit, BoxBelowTwiceTheMinimumIsOneRoomAndABoxBelowTheMinimumIsNone) {
    engine::Random::Seed(1);
    // With a minimum of 5 a side needs at least 10 to be cut, so 9 x 9 comes back whole.
    EXPECT_EQ(Split(MakeBox(0, 0, 9, 9), 5), (std::vector<BoundsInt>{MakeBox(0, 0, 9, 9)}));
    EXPECT_EQ(Split(MakeBox(3, -2, 5, 5), 5), (std::vector<BoundsInt>{MakeBox(3, -2, 5, 5)}));
    // One short side is enough to drop the box: the other side, 20, is long enough to cut, but no
    // part could ever be 5 wide.
    EXPECT_TRUE(Split(MakeBox(0, 0, 4, 20), 5).empty());
    EXPECT_TRUE(Split(MakeBox(0, 0, 20, 4), 5).empty());
}

// A 10 x 6 box can only be cut vertically, and its one draw is the cut column k in [1, 10).
TEST(BinarySplit, TenBySixIsCutVerticallyAndKeepsBothPartsOnlyAtFive) {
    const int x = 4, y = -3;
    std::set<int> cuts;
    for (int seed = 0; seed < 200; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        const int k = engine::Random::Range(1, 10);
        cuts.insert(k);
        // Without this second seeding the splitter would draw the number after k, and the expected
        // rooms would belong to another cut.
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        const std::vector<BoundsInt> rooms = Split(MakeBox(x, y, 10, 6), 5);
        std::vector<BoundsInt> expected;
        // A part narrower than 5 is dropped. k = 7 leaves widths 7 and 3, so the left 7 stays; k =
        // 3 leaves 3 and 7, so the right part stays, starting at x + 3. The kept part is at most 9
        // wide and is not cut again.
        if (k == 5)
            expected = {MakeBox(x, y, 5, 6), MakeBox(x + 5, y, 5, 6)};
        else if (k > 5)
            expected = {MakeBox(x, y, k, 6)};
        else
            expected = {MakeBox(x + k, y, 10 - k, 6)};
        EXPECT_EQ(rooms, expected) << "k " << k;
    }
    // The draws 1 to 9 must all have turned up, or one of the three branches above might have gone
    // untested.
    EXPECT_EQ(cuts.size(), 9u);
}

TEST(BinarySplit, OneCutQueuesTheLowerOrLeftPartFirst) {
    engine::Random::Seed(9);
    const int k = engine::Random::Range(1, 7);
    engine::Random::Seed(9);
    std::queue<BoundsInt> queue;
    ProceduralMapAlgorithm::BinarySplitHorizontal(MakeBox(2, 3, 4, 7), queue);
    // A single cut takes no minimum size and queues both parts, even one that is a single cell
    // high; discarding small parts is left to BinarySplit.
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue.front(), MakeBox(2, 3, 4, k));
    EXPECT_EQ(queue.back(), MakeBox(2, 3 + k, 4, 7 - k));

    engine::Random::Seed(9);
    const int c = engine::Random::Range(1, 8);
    engine::Random::Seed(9);
    std::queue<BoundsInt> columns;
    ProceduralMapAlgorithm::BinarySplitVertical(MakeBox(-1, 0, 8, 3), columns);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns.front(), MakeBox(-1, 0, c, 3));
    EXPECT_EQ(columns.back(), MakeBox(-1 + c, 0, 8 - c, 3));
}

struct SplitCase {
    BoundsInt box;
    int minSize;
};

class BinarySplitRooms : public ::testing::TestWithParam<SplitCase> {};

// Every room lies in the box, overlaps no other, and has both sides in [minSize, 2*minSize-1].
TEST_P(BinarySplitRooms, RoomsAreDisjointInsideTheBoxWithBoundedSides) {
    const SplitCase c = GetParam();
    for (int seed = 0; seed < 20; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        const std::vector<BoundsInt> rooms = Split(c.box, c.minSize);
        // A side is cut only from twice the minimum upwards, so at least one of the two parts
        // reaches the minimum, and a box that starts large enough cannot end with no rooms.
        ASSERT_FALSE(rooms.empty());
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            const BoundsInt& r = rooms[i];
            EXPECT_GE(r.size.x, c.minSize);
            // A longer side would still have been cut. For a minimum of 5 this allows 5 to 9; for
            // a minimum of 1 every room must be exactly one cell.
            EXPECT_LE(r.size.x, 2 * c.minSize - 1);
            EXPECT_GE(r.size.y, c.minSize);
            EXPECT_LE(r.size.y, 2 * c.minSize - 1);
            EXPECT_GE(r.xMin(), c.box.xMin());
            EXPECT_LE(r.xMax(), c.box.xMax());
            EXPECT_GE(r.yMin(), c.box.yMin());
            EXPECT_LE(r.yMax(), c.box.yMax());
            for (std::size_t j = i + 1; j < rooms.size(); ++j) EXPECT_FALSE(Overlap(r, rooms[j]));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, BinarySplitRooms,
                         ::testing::Values(SplitCase{MakeBox(0, 0, 100, 100), 5},
                                           SplitCase{MakeBox(-37, 12, 64, 30), 4}, SplitCase{MakeBox(0, 0, 50, 50), 1},
                                           SplitCase{MakeBox(5, 5, 33, 80), 7}),
                         [](const auto& info) {
                             // Yields names such as w100h100min5. GoogleTest wants unique names
                             // without characters such as a minus sign, so a new case with the
                             // same size and minimum as an existing one would clash.
                             const SplitCase& c = info.param;
                             return "w" + std::to_string(c.box.size.x) + "h" + std::to_string(c.box.size.y) + "min" +
                                    std::to_string(c.minSize);
                         });

TEST(BinarySplit, MinimumBelowOneIsRefusedInsteadOfCuttingForever) {
    for (int minSize : {0, -1, -100}) {
        engine::LogCapture log;
        // The list starts with one room, so the comparison below also shows that a refused call
        // neither clears nor extends what the caller passed in.
        std::vector<BoundsInt> rooms{MakeBox(1, 1, 1, 1)};
        ProceduralMapAlgorithm::BinarySplit(rooms, MakeBox(0, 0, 100, 100), minSize);
        EXPECT_EQ(rooms, (std::vector<BoundsInt>{MakeBox(1, 1, 1, 1)})) << minSize;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "minimum room size")) << minSize;
    }
}
