/*
 * Checks the random walks and the corridor walk against small list models that draw from the same
 * shared random source. Most comparisons seed the source, run one side, seed it again with the
 * same number and run the other, so both read the same draws; without the second seeding they
 * would compare two unrelated walks. Cells are compared as ordered lists, so a change in the order
 * of insertion or in the number of draws fails here even when the set of cells stays the same.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/random.h"
#include "game/dungeon/cell_order.h"
#include "game/dungeon/generator/direction_2d.h"
#include "game/dungeon/generator/procedural_map_algorithm.h"

using engine::Vec2i;
using ProceduralMap::CellSet;
using ProceduralMap::Direction2D;
using ProceduralMap::ProceduralMapAlgorithm;

namespace {

// One call costs exactly one draw from Range(0, 4). The models agree with the walks only while
// both use that same range once per direction.
Vec2i DrawDir() { return Direction2D::BasicDir[static_cast<std::size_t>(engine::Random::Range(0, 4))]; }

// An independent model of the walks: one draw per step, cells kept in first-reached order.
std::vector<Vec2i> ModelWalk(Vec2i start, int step, int times, bool reset, const Vec2i* lo = nullptr,
                             const Vec2i* hi = nullptr) {
    // The start goes in before any bounds test, so it is kept even when it lies outside lo and hi.
    std::vector<Vec2i> cells{start};
    auto keep = [&](Vec2i c) {
        // A null lo means no bounds. hi is read only when lo is set, so the two must be passed
        // together.
        if (lo && !(lo->x <= c.x && c.x <= hi->x && lo->y <= c.y && c.y <= hi->y)) return;
        // The linear search drops repeats while leaving each cell at the place where it was first
        // reached.
        for (Vec2i k : cells)
            if (k == c) return;
        cells.push_back(c);
    };
    Vec2i walker = start;
    for (int t = 0; t < times; ++t) {
        for (int s = 0; s < step; ++s) {
            // The walker moves whether or not keep accepts the cell, so a bounded walk can leave
            // the bounds and come back in.
            walker += DrawDir();
            keep(walker);
        }
        if (reset) walker = start;
    }
    return cells;
}

int Manhattan(Vec2i a, Vec2i b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

}  // namespace

TEST(RandomWalk, NoStepsOrNoWalksIsTheStartCellAlone) {
    // A count of zero or below runs no step: the pair -2 and 3 makes three walks of no steps.
    for (auto [step, times] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}, std::pair{-2, 3}}) {
        engine::Random::Seed(3);
        EXPECT_EQ(Ordered(ProceduralMapAlgorithm::SimpleRandomWalkGenerate({4, -7}, step, times, false)),
                  (std::vector<Vec2i>{{4, -7}}));
        EXPECT_EQ(Ordered(ProceduralMapAlgorithm::SimpleRandomWalkLimitGenerate({4, -7}, step, times, true, {0, -10},
                                                                                {9, 0})),
                  (std::vector<Vec2i>{{4, -7}}));
    }
}

TEST(RandomWalk, EveryStepDrawsAFreshDirectionAndCellsKeepFirstReachedOrder) {
    for (bool reset : {false, true}) {
        for (int seed = 0; seed < 10; ++seed) {
            engine::Random::Seed(static_cast<std::uint64_t>(seed));
            const std::vector<Vec2i> expected = ModelWalk({2, 3}, 7, 4, reset);
            engine::Random::Seed(static_cast<std::uint64_t>(seed));
            EXPECT_EQ(Ordered(ProceduralMapAlgorithm::SimpleRandomWalkGenerate({2, 3}, 7, 4, reset)), expected);
        }
    }
}

// Both runs take 4 * 3 = 12 draws. Without a reset each walk goes on from where the one before it
// ended, so the cuts between walks leave no trace.
TEST(RandomWalk, WithoutResetThreeWalksOfFourAreOneWalkOfTwelve) {
    for (int seed = 0; seed < 10; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        const CellSet three = ProceduralMapAlgorithm::SimpleRandomWalkGenerate({0, 0}, 4, 3, false);
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        const CellSet one = ProceduralMapAlgorithm::SimpleRandomWalkGenerate({0, 0}, 12, 1, false);
        EXPECT_EQ(Ordered(three), Ordered(one));
    }
}

TEST(RandomWalk, WithResetNoCellIsFartherThanOneWalk) {
    for (int seed = 0; seed < 20; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        // Each of the 30 walks starts again at (10, 10), so (14, 10) can be reached and (15, 10)
        // cannot. Without the reset the 120 steps could drift much farther.
        for (Vec2i c : ProceduralMapAlgorithm::SimpleRandomWalkGenerate({10, 10}, 4, 30, true))
            EXPECT_LE(Manhattan(c, {10, 10}), 4);
    }
}

TEST(BoundedWalk, KeepsOnlyCellsInsideInclusiveBoundsButTheWalkerRoamsOn) {
    const Vec2i lo{0, 0}, hi{3, 2};
    for (int seed = 0; seed < 20; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        const std::vector<Vec2i> expected = ModelWalk({1, 1}, 10, 5, false, &lo, &hi);
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        const CellSet walk = ProceduralMapAlgorithm::SimpleRandomWalkLimitGenerate({1, 1}, 10, 5, false, lo, hi);
        EXPECT_EQ(Ordered(walk), expected);
        for (Vec2i c : walk) {
            // Tests the bounds directly, so a mistake shared by the model and the walk would still
            // show.
            EXPECT_TRUE(c.x >= lo.x && c.x <= hi.x && c.y >= lo.y && c.y <= hi.y);
        }
    }
}

TEST(BoundedWalk, EmptyBoundsKeepOnlyTheStartYetStillDrawEveryStep) {
    engine::Random::Seed(5);
    // No x satisfies 7 <= x <= 3, so every cell the walker steps to is refused, and only the start
    // at (5, 5) stays.
    const CellSet walk = ProceduralMapAlgorithm::SimpleRandomWalkLimitGenerate({5, 5}, 6, 3, true, {7, 7}, {3, 3});
    EXPECT_EQ(Ordered(walk), (std::vector<Vec2i>{{5, 5}}));
    // The next value drawn stands for the state of the source. It matches the replay below only if
    // the walk used 6 * 3 = 18 draws, refused cells included.
    const int next = engine::Random::Range(0, 1000000);
    engine::Random::Seed(5);
    for (int i = 0; i < 18; ++i) engine::Random::Range(0, 4);
    EXPECT_EQ(engine::Random::Range(0, 1000000), next);
}

TEST(Corridors, EachCorridorKeepsOneDirectionAndEndPointsAreStartAndEveryEnd) {
    for (int seed = 0; seed < 10; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        std::vector<Vec2i> cells{{1, 2}};
        std::vector<Vec2i> ends{{1, 2}};
        auto add = [](std::vector<Vec2i>& v, Vec2i c) {
            for (Vec2i k : v)
                if (k == c) return;
            v.push_back(c);
        };
        Vec2i walker{1, 2};
        for (int t = 0; t < 6; ++t) {
            // One draw serves a whole corridor, so 18 steps cost 6 draws.
            const Vec2i dir = DrawDir();
            for (int s = 0; s < 3; ++s) add(cells, walker += dir);
            // An end reached twice is listed once: a corridor to the right followed by one to the
            // left is back at (1, 2) and adds no end.
            add(ends, walker);
        }
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        CellSet endPoints{{99, 99}};
        const CellSet corridors = ProceduralMapAlgorithm::CorridorsRandomGenerate({1, 2}, 3, 6, endPoints);
        EXPECT_EQ(Ordered(corridors), cells);
        EXPECT_EQ(Ordered(endPoints), ends);  // replaced, not added to
    }
}
