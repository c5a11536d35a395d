/*
 * Runs the complete floor generators from fixed seeds and checks what a level must hold: rooms
 * come from the partition, walks stay in their inset rooms, corridors add only new floor, and all
 * floor can be reached. The room-box run draws in a fixed order, first the partition, then one
 * walk for each room in list order, then the start of the corridor chain. Several tests seed the
 * source again and replay the first of these stages with the bare algorithms, which works only
 * while that order holds. Settings that allow no room must return false with empty results and one
 * logged error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/dungeon/cell_order.h"
#include "game/dungeon/generator/procedural_map_algorithm.h"
#include "game/dungeon/generator/room_box.h"
#include "game/dungeon/generator/room_generation.h"

using engine::BoundsInt;
using engine::Vec2i;
using ProceduralMap::BoxCenterCell;
using ProceduralMap::CellSet;
using ProceduralMap::MakeBox;
using ProceduralMap::ProceduralMapAlgorithm;
using ProceduralMap::SimpleWalkOptions;

namespace {

SimpleWalkOptions Options(Vec2i start, int step, int times, bool reset) {
    SimpleWalkOptions o;
    o.start = start;
    o.step = step;
    o.times = times;
    o.resetStart = reset;
    return o;
}

// ok stays false until Generate stores the generator's answer, so a default map reads as failed.
struct RoomMap {
    CellSet floors;
    std::vector<BoundsInt> rooms;
    CellSet corridor;
    bool ok = false;
};

// Seeds the source itself, so equal arguments give equal maps whatever ran before. It also leaves
// the source advanced, so a replay beside it has to seed again.
RoomMap Generate(std::uint64_t seed, const SimpleWalkOptions& options, int box, int minSize, int space) {
    engine::Random::Seed(seed);
    RoomMap m;
    m.ok = ProceduralMap::GenerateRoomBoxFloor(options, box, minSize, space, m.floors, m.rooms, m.corridor);
    return m;
}

// The cells of a walk joined to its start by their sides through cells of the walk, in order.
CellSet Joined(const CellSet& walk, Vec2i start) {
    // The start is taken as reached without a lookup in walk. The callers pass the cell the walk
    // began from, which a walk always holds.
    CellSet reached{start};
    std::deque<Vec2i> open{start};
    while (!open.empty()) {
        const Vec2i c = open.front();
        open.pop_front();
        // insert is true only for a new cell, so each cell enters the queue once and the search
        // ends. Diagonal contact does not join cells.
        for (Vec2i d : {Vec2i{0, 1}, Vec2i{1, 0}, Vec2i{0, -1}, Vec2i{-1, 0}})
            if (walk.contains(c + d) && reached.insert(c + d)) open.push_back(c + d);
    }
    // The search finds cells in order of distance from the start. This second pass puts them back
    // in the order of the walk, which the floor has to keep.
    CellSet kept;
    for (Vec2i c : walk)
        if (reached.contains(c)) kept.insert(c);
    return kept;
}

// Both ends are inclusive, the far edge as well: a room from 0 to 7 with space 1 admits 1 to 6.
bool InInset(Vec2i c, const BoundsInt& r, int space) {
    return c.x >= r.xMin() + space && c.x <= r.xMax() - space && c.y >= r.yMin() + space && c.y <= r.yMax() - space;
}

}  // namespace

TEST(RoomBoxFloor, SameSeedSameMapInTheSameOrder) {
    const SimpleWalkOptions o = Options({0, 0}, 10, 10, true);
    const RoomMap a = Generate(77, o, 100, 5, 1);
    const RoomMap b = Generate(77, o, 100, 5, 1);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(Ordered(a.floors), Ordered(b.floors));
    EXPECT_EQ(a.rooms, b.rooms);
    EXPECT_EQ(Ordered(a.corridor), Ordered(b.corridor));
    // Rules out a match between two trivial maps.
    EXPECT_GT(a.rooms.size(), 10u);
}

// The partition draws come first, so the room list is the plain partition of the box.
TEST(RoomBoxFloor, RoomsAreThePartitionOfTheBoxAtTheStartCell) {
    const SimpleWalkOptions o = Options({-20, 30}, 5, 5, false);
    engine::Random::Seed(4);
    std::vector<BoundsInt> partition;
    // The box is built from the walk's start cell and the side, so the start is the low corner of
    // the level and not its middle.
    ProceduralMapAlgorithm::BinarySplit(partition, MakeBox(-20, 30, 60, 60), 6);
    const RoomMap m = Generate(4, o, 60, 6, 0);
    EXPECT_EQ(m.rooms, partition);
}

TEST(RoomBoxFloor, CorridorCellsAreNewFloorAndJoinEveryRoomCentre) {
    for (int seed = 0; seed < 10; ++seed) {
        const SimpleWalkOptions o = Options({3, -4}, 8, 6, seed % 2 == 0);
        // Seeds 0 to 5 already pair each inset of 0, 1 and 2 with both reset settings.
        const int space = seed % 3;
        const RoomMap m = Generate(static_cast<std::uint64_t>(seed), o, 80, 5, space);
        ASSERT_TRUE(m.ok);
        // Replay the walks alone, each kept where joined to its start: the floor before any
        // path was laid.
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        std::vector<BoundsInt> rooms;
        ProceduralMapAlgorithm::BinarySplit(rooms, MakeBox(3, -4, 80, 80), 5);
        CellSet walked;
        // The walks must run in room order with the same counts. Each uses 8 * 6 = 48 draws, so
        // one walk left out or swapped would shift the draws of those after it.
        for (const BoundsInt& r : rooms) {
            const Vec2i lo{r.xMin() + space, r.yMin() + space}, hi{r.xMax() - space, r.yMax() - space};
            walked.UnionWith(Joined(
                ProceduralMapAlgorithm::SimpleRandomWalkLimitGenerate(BoxCenterCell(r), 8, 6, o.resetStart, lo, hi),
                BoxCenterCell(r)));
        }
        for (Vec2i c : m.corridor) {
            EXPECT_FALSE(walked.contains(c));
            EXPECT_TRUE(m.floors.contains(c));
        }
        CellSet expected = walked;
        expected.UnionWith(m.corridor);
        EXPECT_EQ(m.floors, expected);
        // Walk cells stay inside their room's inclusive inset bounds.
        for (Vec2i c : walked) {
            bool inside = false;
            for (const BoundsInt& r : m.rooms) inside = inside || InInset(c, r, space);
            EXPECT_TRUE(inside);
        }
        // Every room centre is reached over floor from the first room's centre.
        CellSet reached{BoxCenterCell(m.rooms.front())};
        std::deque<Vec2i> open{BoxCenterCell(m.rooms.front())};
        while (!open.empty()) {
            const Vec2i c = open.front();
            open.pop_front();
            for (Vec2i d : {Vec2i{0, 1}, Vec2i{1, 0}, Vec2i{0, -1}, Vec2i{-1, 0}})
                if (m.floors.contains(c + d) && reached.insert(c + d)) open.push_back(c + d);
        }
        for (const BoundsInt& r : m.rooms) EXPECT_TRUE(reached.contains(BoxCenterCell(r)));
    }
}

TEST(RoomBoxFloor, WithoutStepsEachRoomIsItsCentreCell) {
    // Nine walks of no steps leave just the start of each, so all other floor must come from the
    // corridors.
    const RoomMap m = Generate(8, Options({0, 0}, 0, 9, false), 50, 5, 0);
    ASSERT_TRUE(m.ok);
    CellSet centres;
    for (const BoundsInt& r : m.rooms) centres.insert(BoxCenterCell(r));
    CellSet expected = centres;
    expected.UnionWith(m.corridor);
    EXPECT_EQ(m.floors, expected);
    for (Vec2i c : m.corridor) EXPECT_FALSE(centres.contains(c));
}

// A side of 10 or more would be cut again, so rooms are at most 9 wide. With space 5 the bounds
// then run from 5 to 4 or less, which admits nothing, and each walk keeps only its start.
TEST(RoomBoxFloor, InsetLargerThanHalfARoomLeavesOnlyCentres) {
    const RoomMap m = Generate(12, Options({0, 0}, 20, 20, true), 60, 5, 5);
    ASSERT_TRUE(m.ok);
    for (Vec2i c : m.floors) {
        if (m.corridor.contains(c)) continue;
        bool centre = false;
        for (const BoundsInt& r : m.rooms) centre = centre || BoxCenterCell(r) == c;
        EXPECT_TRUE(centre);
    }
}

TEST(RoomBoxFloor, ABoxThatIsOneRoomHasNoCorridor) {
    // 9 is less than twice the minimum of 5, so the box is not cut. Its centre 4.5 gives the cell
    // (4, 4).
    const RoomMap m = Generate(6, Options({0, 0}, 10, 4, true), 9, 5, 0);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.rooms, (std::vector<BoundsInt>{MakeBox(0, 0, 9, 9)}));
    EXPECT_TRUE(m.corridor.empty());
    EXPECT_TRUE(m.floors.contains({4, 4}));
}

TEST(RoomBoxFloor, ASecondRunStartsFromEmptyResults) {
    RoomMap m;
    // The old values lie far outside the box that starts at (0, 0), so one left behind could not
    // pass for a new result.
    m.floors = CellSet{{-500, -500}};
    m.rooms = {MakeBox(-500, -500, 5, 5)};
    m.corridor = CellSet{{-501, -500}};
    const SimpleWalkOptions o = Options({0, 0}, 6, 6, true);
    // Seeded by hand because Generate would begin with an empty map, and the point is to pass in a
    // filled one.
    engine::Random::Seed(31);
    ASSERT_TRUE(ProceduralMap::GenerateRoomBoxFloor(o, 40, 5, 0, m.floors, m.rooms, m.corridor));
    const RoomMap fresh = Generate(31, o, 40, 5, 0);
    EXPECT_EQ(Ordered(m.floors), Ordered(fresh.floors));
    EXPECT_EQ(m.rooms, fresh.rooms);
    EXPECT_EQ(Ordered(m.corridor), Ordered(fresh.corridor));
}

// message is the part of the log text that must appear, so a case can leave out the end of it.
struct RefusedCase {
    int box;
    int minSize;
    const char* message;
};

class RoomBoxFloorRefused : public ::testing::TestWithParam<RefusedCase> {};

// No map can come out of these: the run says why, leaves everything empty and ends.
TEST_P(RoomBoxFloorRefused, LogsAnErrorAndLeavesTheResultsEmpty) {
    const RefusedCase c = GetParam();
    engine::LogCapture log;
    // The results start filled, so finding them empty afterwards shows that the refusal cleared
    // them.
    CellSet floors{{1, 1}};
    std::vector<BoundsInt> rooms{MakeBox(0, 0, 5, 5)};
    CellSet corridor{{2, 2}};
    EXPECT_FALSE(
        ProceduralMap::GenerateRoomBoxFloor(Options({0, 0}, 5, 5, true), c.box, c.minSize, 0, floors, rooms, corridor));
    EXPECT_TRUE(floors.empty());
    EXPECT_TRUE(rooms.empty());
    EXPECT_TRUE(corridor.empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.message));
    // Exactly one error: a refused run must not go on to a later step that logs its own.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
}

// The minimum is tried at zero and below, and the box side just under the minimum, at zero and
// below zero.
INSTANTIATE_TEST_SUITE_P(Settings, RoomBoxFloorRefused,
                         ::testing::Values(RefusedCase{100, 0, "minimum room size 0 is below 1"},
                                           RefusedCase{100, -4, "minimum room size -4 is below 1"},
                                           RefusedCase{4, 5, "box side 4 is below the minimum room size 5"},
                                           RefusedCase{0, 1, "box side 0 is below the minimum room size 1"},
                                           RefusedCase{-10, 3, "box side -10 is below"}),
                         [](const auto& info) {
                             // Test names may not hold a minus sign, so it is spelled out: side
                             // 100 with minimum -4 becomes box100minminus4.
                             auto n = [](int v) { return (v < 0 ? "minus" : "") + std::to_string(v < 0 ? -v : v); };
                             return "box" + n(info.param.box) + "min" + n(info.param.minSize);
                         });

// Called on its own, the partition of a box too narrow for a room gives an empty floor.
TEST(BSFRandomWalkGenerate, APartitionWithoutRoomsGivesAnEmptyFloorAndAnError) {
    engine::LogCapture log;
    std::vector<BoundsInt> rooms;
    CellSet corridor;
    const CellSet floor =
        ProceduralMapAlgorithm::BSFRandomWalkGenerate({0, 0}, {4, 20}, 5, 0, 5, 5, true, rooms, corridor);
    EXPECT_TRUE(floor.empty());
    EXPECT_TRUE(rooms.empty());
    EXPECT_TRUE(corridor.empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no room"));
}

// With a minimum of 0 every piece would count as large enough to cut again and none would become a
// room, so the split must refuse before it starts.
TEST(BSFRandomWalkGenerate, MinimumBelowOneEndsWithAnEmptyFloor) {
    engine::LogCapture log;
    std::vector<BoundsInt> rooms;
    CellSet corridor;
    const CellSet floor =
        ProceduralMapAlgorithm::BSFRandomWalkGenerate({0, 0}, {30, 30}, 0, 0, 5, 5, true, rooms, corridor);
    EXPECT_TRUE(floor.empty());
    EXPECT_TRUE(rooms.empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "minimum room size"));
}

TEST(WalkFloor, IsOneWalkFromTheOptionsStart) {
    engine::Random::Seed(10);
    // With no steps only the start is left, which shows that the walk begins at the options' start
    // and not at the origin.
    EXPECT_EQ(Ordered(ProceduralMap::GenerateWalkFloor(Options({7, -2}, 0, 3, false))), (std::vector<Vec2i>{{7, -2}}));
    engine::Random::Seed(10);
    const CellSet walk = ProceduralMap::GenerateWalkFloor(Options({7, -2}, 5, 3, true));
    engine::Random::Seed(10);
    EXPECT_EQ(Ordered(walk), Ordered(ProceduralMapAlgorithm::SimpleRandomWalkGenerate({7, -2}, 5, 3, true)));
}

TEST(CorridorFirstFloor, WalksRestartAtEveryEndPointWhateverTheOptionsSay) {
    for (int seed = 0; seed < 20; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        CellSet ends;
        const CellSet corridors = ProceduralMapAlgorithm::CorridorsRandomGenerate({0, 0}, 5, 10, ends);
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        // The options ask for no reset, yet the walks must behave as if they did. The corridors
        // take the first 10 draws here just as in the run above, so ends holds the end points of
        // this floor too.
        const CellSet floors = ProceduralMap::GenerateCorridorFirstFloor(Options({0, 0}, 3, 6, false), 5, 10);
        // The corridors come first, in their own order.
        ASSERT_GE(floors.size(), corridors.size());
        // std::equal reads as many floor cells as there are corridor cells, so the size check
        // before it has to stop the test when the floor is shorter.
        EXPECT_TRUE(std::equal(corridors.begin(), corridors.end(), floors.begin()));
        for (Vec2i c : floors) {
            if (corridors.contains(c)) continue;
            bool nearEnd = false;
            // A walk of 3 steps that restarts stays within 3 of its end point. Six walks without a
            // restart could get 18 away.
            for (Vec2i e : ends) nearEnd = nearEnd || std::abs(c.x - e.x) + std::abs(c.y - e.y) <= 3;
            EXPECT_TRUE(nearEnd);
        }
    }
}

// Walks of no steps add only end points, and those are corridor cells already, so the floor must
// equal the corridors in order as well.
TEST(CorridorFirstFloor, WithoutStepsIsTheCorridorsAlone) {
    engine::Random::Seed(3);
    CellSet ends;
    const CellSet corridors = ProceduralMapAlgorithm::CorridorsRandomGenerate({2, 2}, 4, 7, ends);
    engine::Random::Seed(3);
    EXPECT_EQ(Ordered(ProceduralMap::GenerateCorridorFirstFloor(Options({2, 2}, 0, 5, true), 4, 7)),
              Ordered(corridors));
}

struct ReachCase {
    int box, minSize, space;
};

class RoomBoxFloorReach : public ::testing::TestWithParam<ReachCase> {};

// A room's walk may leave its bounds and come back in; what it reached outside the part joined
// to its start would be floor shut in by walls. The hero starts in room 0: every floor cell is
// reached from there through floor, by the sides.
TEST_P(RoomBoxFloorReach, EveryFloorCellIsReachedFromTheHerosRoom) {
    const ReachCase c = GetParam();
    for (int seed = 0; seed < 300; ++seed) {
        // The seeds run 1, 7920, 15839 and so on, and each gives a separate map with the same
        // settings.
        const RoomMap m = Generate(static_cast<std::uint64_t>(seed) * 7919u + 1u, Options({0, 0}, 10, 10, true), c.box,
                                   c.minSize, c.space);
        ASSERT_TRUE(m.ok);
        // The search starts from the centre of room 0, which is floor because that room's walk
        // begins there.
        CellSet reached{BoxCenterCell(m.rooms.front())};
        std::deque<Vec2i> open{BoxCenterCell(m.rooms.front())};
        while (!open.empty()) {
            const Vec2i cell = open.front();
            open.pop_front();
            for (Vec2i d : {Vec2i{0, 1}, Vec2i{1, 0}, Vec2i{0, -1}, Vec2i{-1, 0}})
                if (m.floors.contains(cell + d) && reached.insert(cell + d)) open.push_back(cell + d);
        }
        // The search adds only floor cells, so equal counts mean the two sets are the same. A
        // smaller count means some floor is cut off, and the run stops at that seed.
        ASSERT_EQ(reached.size(), m.floors.size()) << "seed " << seed;
    }
}

// The cases vary how tightly the inset closes on the rooms: space 1 in rooms of at least 8 leaves
// wide bounds, while space 2 in rooms of at least 6 leaves as little as 2 to 4.
INSTANTIATE_TEST_SUITE_P(Boxes, RoomBoxFloorReach,
                         ::testing::Values(ReachCase{64, 8, 1}, ReachCase{100, 5, 1}, ReachCase{100, 5, 0},
                                           ReachCase{60, 6, 2}),
                         [](const auto& info) {
                             return "box" + std::to_string(info.param.box) + "min" +
                                    std::to_string(info.param.minSize) + "space" + std::to_string(info.param.space);
                         });
