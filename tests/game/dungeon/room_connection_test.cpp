/*
 * Covers how rooms are joined, from the centre cell of a box and the path between two cells up to
 * the whole chain of corridors. The chain starts at a drawn room, goes to the nearest room still
 * pending and records as corridor only those path cells that were not floor yet. Small layouts are
 * checked against results worked out by hand, larger ones against a model that shares the path and
 * nearest-room functions and replaces only the loop around them. The tests put the room centres
 * into the floor before connecting, which is why no centre counts as corridor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/dungeon/cell_order.h"
#include "game/dungeon/generator/procedural_map_algorithm.h"
#include "game/dungeon/generator/room_box.h"

using engine::BoundsInt;
using engine::Vec2i;
using ProceduralMap::BoxCenterCell;
using ProceduralMap::CellSet;
using ProceduralMap::MakeBox;
using ProceduralMap::ProceduralMapAlgorithm;

TEST(RoomBox, CentreCellTruncatesTowardZero) {
    EXPECT_EQ(BoxCenterCell(MakeBox(0, 0, 7, 7)), (Vec2i{3, 3}));
    // The centre is (10 + 3, 4 + 2.5) = (13, 6.5), which is cut to (13, 6).
    EXPECT_EQ(BoxCenterCell(MakeBox(10, 4, 6, 5)), (Vec2i{13, 6}));
    EXPECT_EQ(BoxCenterCell(MakeBox(-7, -7, 7, 7)), (Vec2i{-3, -3}));  // -3.5 -> -3
}

// The expected path holds both end cells, in walking order.
struct PathCase {
    Vec2i from, to;
    std::vector<Vec2i> path;
};

class Connect2Position : public ::testing::TestWithParam<PathCase> {};

TEST_P(Connect2Position, RunsAlongTheStartRowThenTheEndColumn) {
    const PathCase c = GetParam();
    EXPECT_EQ(ProceduralMapAlgorithm::Connect2Position(c.from, c.to), c.path);
}

// Equal ends give a path of one cell, not an empty one. The other cases cover both directions on
// each axis, with x always finished before y moves.
INSTANTIATE_TEST_SUITE_P(Paths, Connect2Position,
                         ::testing::Values(PathCase{{0, 0}, {2, -1}, {{0, 0}, {1, 0}, {2, 0}, {2, -1}}},
                                           PathCase{{3, 3}, {3, 3}, {{3, 3}}},
                                           PathCase{{1, 1}, {1, 4}, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}},
                                           PathCase{{0, 0}, {-2, 2}, {{0, 0}, {-1, 0}, {-2, 0}, {-2, 1}, {-2, 2}}},
                                           PathCase{{5, -1}, {3, -3}, {{5, -1}, {4, -1}, {3, -1}, {3, -2}, {3, -3}}}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The centre of middle is at x 12.5, with left at 2.5 and right at 22.5, both 10 away, so list
// order decides. near has its centre at 18.5, only 6 away. The last pair would tie if distances
// used centre cells, since 17.5 and 17 both cut to 17, and the earlier room would then win.
TEST(FindNearestRoom, TiesKeepTheEarlierRoomAndTheReferenceIsSkipped) {
    const BoundsInt middle = MakeBox(10, 0, 5, 5);
    const BoundsInt left = MakeBox(0, 0, 5, 5);
    const BoundsInt right = MakeBox(20, 0, 5, 5);
    EXPECT_EQ(ProceduralMapAlgorithm::FindNearestRoom({middle, left, right}, middle), left);
    EXPECT_EQ(ProceduralMapAlgorithm::FindNearestRoom({right, middle, left}, middle), right);
    // Strictly nearer wins even when it comes later.
    const BoundsInt near = MakeBox(16, 0, 5, 5);
    EXPECT_EQ(ProceduralMapAlgorithm::FindNearestRoom({left, right, near}, middle), near);
    // Distances are between real centres: a 6-wide room at 14 has centre 17, nearer than 17.5.
    EXPECT_EQ(ProceduralMapAlgorithm::FindNearestRoom({MakeBox(15, 0, 5, 5), MakeBox(14, 0, 6, 5)}, middle),
              MakeBox(14, 0, 6, 5));
}

TEST(FindNearestRoom, WithoutAnotherRoomGivesTheReferenceItself) {
    const BoundsInt room = MakeBox(2, 2, 5, 5);
    EXPECT_EQ(ProceduralMapAlgorithm::FindNearestRoom({}, room), room);
    // Rooms are skipped by value, so a second copy of the reference does not count as another
    // room.
    EXPECT_EQ(ProceduralMapAlgorithm::FindNearestRoom({room, room}, room), room);
}

TEST(ConnectRooms, OneRoomAddsNoCell) {
    engine::Random::Seed(2);
    const BoundsInt room = MakeBox(0, 0, 7, 7);
    // The path from a room to itself is its centre cell alone. That cell is already floor here, so
    // it is not recorded as corridor.
    CellSet floor{BoxCenterCell(room)};
    CellSet corridor;
    ProceduralMapAlgorithm::ConnectRooms({room}, floor, corridor);
    EXPECT_EQ(Ordered(floor), (std::vector<Vec2i>{{3, 3}}));
    EXPECT_TRUE(corridor.empty());
}

TEST(ConnectRooms, NoRoomConnectsNothingAndSaysSo) {
    engine::LogCapture log;
    CellSet floor{{1, 1}};
    CellSet corridor;
    ProceduralMapAlgorithm::ConnectRooms({}, floor, corridor);
    EXPECT_EQ(Ordered(floor), (std::vector<Vec2i>{{1, 1}}));
    EXPECT_TRUE(corridor.empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no room"));
}

// Two rooms off the diagonal: the path leaves along the row of the room the chain starts from.
TEST(ConnectRooms, TheChainStartsAtTheDrawnRoomAndAddsOnlyNewCells) {
    const BoundsInt a = MakeBox(0, 0, 5, 5);    // centre cell (2, 2)
    const BoundsInt b = MakeBox(10, 10, 5, 5);  // centre cell (12, 12)
    for (int seed = 0; seed < 8; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        // Reads ahead the draw that picks the first room, then the source is seeded again so that
        // ConnectRooms makes the same draw.
        const int first = engine::Random::Range(0, 2);
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        // Each direction crosses one of the extra cells: from (2, 2) the path runs along row 2
        // over (5, 2), and from (12, 12) it comes down column 2 over (2, 5).
        CellSet floor{{2, 2}, {12, 12}, {5, 2}, {2, 5}};
        CellSet corridor;
        ProceduralMapAlgorithm::ConnectRooms({a, b}, floor, corridor);
        std::vector<Vec2i> expected;
        const Vec2i from = first == 0 ? Vec2i{2, 2} : Vec2i{12, 12};
        const Vec2i to = first == 0 ? Vec2i{12, 12} : Vec2i{2, 2};
        for (Vec2i c : ProceduralMapAlgorithm::Connect2Position(from, to))
            if (c != Vec2i{2, 2} && c != Vec2i{12, 12} && c != Vec2i{5, 2} && c != Vec2i{2, 5}) expected.push_back(c);
        EXPECT_EQ(Ordered(corridor), expected) << "start " << first;
        // The path has 10 + 10 + 1 = 21 cells. Less the two centres and the one extra cell it
        // crosses, 18 are new, so the floor grows from 4 to 22.
        EXPECT_EQ(floor.size(), 4 + expected.size());
        for (Vec2i c : corridor) EXPECT_TRUE(floor.contains(c));
    }
}

// With rooms on a line the chain from any start visits each room once, always the nearest.
TEST(ConnectRooms, ChainGoesToTheNearestUnvisitedRoom) {
    // Centres x: 2, 12, 32, 37 (all at y 2).
    const std::vector<BoundsInt> rooms{MakeBox(0, 0, 5, 5), MakeBox(10, 0, 5, 5), MakeBox(30, 0, 5, 5),
                                       MakeBox(35, 0, 5, 5)};
    // A chain from 12 visits 2 first, 10 away against 20, then 32 and 37. One from 32 visits 37,
    // then 12 and 2. Cells passed a second time are floor by then and are not counted again.
    for (int seed = 0; seed < 16; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        const int first = engine::Random::Range(0, 4);
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        CellSet floor;
        for (const BoundsInt& r : rooms) floor.insert(BoxCenterCell(r));
        CellSet corridor;
        ProceduralMapAlgorithm::ConnectRooms(rooms, floor, corridor);
        // Starting at 2 or 12 the chain sweeps right; starting at 32 it goes to 37 first and then
        // back, so the corridor always spans the whole row between the outer centres.
        EXPECT_EQ(corridor.size(), static_cast<std::size_t>(37 - 2 + 1 - 4)) << "start " << first;
        for (Vec2i c : corridor) {
            EXPECT_EQ(c.y, 2);
            EXPECT_GT(c.x, 2);
            EXPECT_LT(c.x, 37);
        }
        // The first corridor cell lies next to the start room's centre.
        const Vec2i start = BoxCenterCell(rooms[static_cast<std::size_t>(first)]);
        // front() on an empty list is undefined, so the test stops here if no corridor was laid.
        ASSERT_FALSE(corridor.empty());
        EXPECT_EQ(std::abs(Ordered(corridor).front().x - start.x), 1) << "start " << first;
    }
}

namespace {

// The connection as written: pending copy, random start, FindNearestRoom, path minus floor.
void ModelConnect(const std::vector<BoundsInt>& rooms, CellSet& floor, CellSet& corridor) {
    // Needs at least one room, because the start is taken by index from the list. The rooms are
    // copied since the chain uses the list up.
    std::vector<BoundsInt> pending = rooms;
    BoundsInt current = rooms[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(rooms.size())))];
    while (!pending.empty()) {
        // The erase needs current to be in the list. The first one comes from rooms and later ones
        // from pending itself. Once the last room is erased the search returns current, and the
        // loop ends after a path of one cell.
        pending.erase(std::find(pending.begin(), pending.end(), current));
        const BoundsInt nearest = ProceduralMapAlgorithm::FindNearestRoom(pending, current);
        // The path is filtered against the floor as it stood before this link, and only then are
        // the new cells added, in walking order.
        std::vector<Vec2i> fresh;
        for (Vec2i c : ProceduralMapAlgorithm::Connect2Position(BoxCenterCell(current), BoxCenterCell(nearest)))
            if (!floor.contains(c)) fresh.push_back(c);
        for (Vec2i c : fresh) {
            corridor.insert(c);
            floor.insert(c);
        }
        current = nearest;
    }
}

}  // namespace

// Partitions, and a grid of equal rooms where nearly every step is a tie.
TEST(ConnectRooms, MatchesTheConnectionAsWritten) {
    std::vector<std::vector<BoundsInt>> layouts;
    for (int seed = 0; seed < 8; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        std::vector<BoundsInt> rooms;
        ProceduralMapAlgorithm::BinarySplit(rooms, MakeBox(-10, 5, 90, 70), 5);
        layouts.push_back(rooms);
    }
    std::vector<BoundsInt> grid;
    // 36 rooms of side 7 stand edge to edge, so an inner room has four neighbours exactly 7 away,
    // and the order of the pending rooms settles which is taken.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) grid.push_back(MakeBox(x * 7, y * 7, 7, 7));
    layouts.push_back(grid);
    for (std::size_t l = 0; l < layouts.size(); ++l) {
        for (int seed = 0; seed < 4; ++seed) {
            // Both sides start from the same centres in the same order, so any difference comes
            // from the connecting itself.
            CellSet floor, corridor, modelFloor, modelCorridor;
            for (const BoundsInt& r : layouts[l]) {
                floor.insert(BoxCenterCell(r));
                modelFloor.insert(BoxCenterCell(r));
            }
            engine::Random::Seed(static_cast<std::uint64_t>(seed));
            ProceduralMapAlgorithm::ConnectRooms(layouts[l], floor, corridor);
            engine::Random::Seed(static_cast<std::uint64_t>(seed));
            ModelConnect(layouts[l], modelFloor, modelCorridor);
            // The order of the cells is compared too, so choosing another room in a tie shows even
            // if the same cells end up covered.
            EXPECT_EQ(Ordered(corridor), Ordered(modelCorridor)) << "layout " << l << " seed " << seed;
            EXPECT_EQ(Ordered(floor), Ordered(modelFloor)) << "layout " << l << " seed " << seed;
        }
    }
}
