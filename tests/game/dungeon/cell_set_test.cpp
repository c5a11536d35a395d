/*
 * Compares CellSet with a simple model while both receive the same random insertions, then checks
 * clearing, equality and union with small fixed sets. The dense area must never show in the
 * results: return values, iteration order and membership have to match with it, without it and
 * after it moves.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <vector>

#include "game/dungeon/cell_order.h"
#include "game/dungeon/generator/cell_set.h"

using engine::Vec2i;
using ProceduralMap::CellSet;

namespace {

// A plain model: first-reached order plus an ordered set for membership.
struct Model {
    std::vector<Vec2i> order;
    std::set<std::pair<int, int>> held;
    // Returns false for a duplicate and leaves the order alone, which is the result
    // CellSet::insert is held to.
    bool insert(Vec2i c) {
        if (!held.insert({c.x, c.y}).second) return false;
        order.push_back(c);
        return true;
    }
};

}  // namespace

// Random cells around a dense area (inside, on its edge, outside, at the extremes of int).
TEST(CellSet, BehavesLikeAnOrderedSetInsideAndOutsideTheDenseArea) {
    std::mt19937 pick(5);  // the test's own draws, not the game's source
    for (bool dense : {false, true}) {
        CellSet set;
        Model model;
        if (dense) set.UseDenseArea(-4, -4, 12, 10);
        std::uniform_int_distribution<int> near(-8, 12);
        for (int i = 0; i < 3000; ++i) {
            Vec2i c{near(pick), near(pick)};
            // At i = 0 both conditions hold and the second one wins; i = 97 is the first to insert
            // the INT_MIN pair. Later multiples repeat these cells, so duplicates at the extremes
            // are covered too.
            if (i % 97 == 0) c = {INT_MIN, INT_MIN};
            if (i % 101 == 0) c = {INT_MAX, INT_MIN};
            ASSERT_EQ(set.insert(c), model.insert(c)) << i;
            if (i == 1500) {
                // Moving the dense area keeps every cell.
                set.UseDenseArea(0, 0, 6, 6);
            }
        }
        EXPECT_EQ(Ordered(set), model.order);
        EXPECT_EQ(set.size(), model.order.size());
        // Reaches one cell beyond the drawn range of -8 to 12, so cells that were never inserted
        // are queried as well.
        for (int x = -9; x <= 13; ++x)
            for (int y = -9; y <= 13; ++y) EXPECT_EQ(set.contains({x, y}), model.held.contains({x, y}));
        EXPECT_TRUE(set.contains({INT_MIN, INT_MIN}));
        EXPECT_TRUE(set.contains({INT_MAX, INT_MIN}));
        EXPECT_FALSE(set.contains({INT_MIN, INT_MAX}));
    }
}

TEST(CellSet, ClearEmptiesEverythingAndTheSetIsReusable) {
    // Filled before the area is set, with one cell inside it and two outside, so clear has to
    // empty both kinds of storage.
    CellSet set{{1, 1}, {50, 50}, {INT_MIN, INT_MIN}};
    set.UseDenseArea(0, 0, 10, 10);
    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains({1, 1}));
    EXPECT_FALSE(set.contains({50, 50}));
    EXPECT_FALSE(set.contains({INT_MIN, INT_MIN}));
    EXPECT_TRUE(set.insert({50, 50}));
    EXPECT_TRUE(set.insert({1, 1}));
    EXPECT_FALSE(set.insert({1, 1}));
    EXPECT_EQ(Ordered(set), (std::vector<Vec2i>{{50, 50}, {1, 1}}));
}

TEST(CellSet, EqualityIgnoresOrderAndUnionKeepsFirstReachedOrder) {
    EXPECT_EQ((CellSet{{1, 2}, {3, 4}}), (CellSet{{3, 4}, {1, 2}}));
    EXPECT_FALSE((CellSet{{1, 2}, {3, 4}}) == (CellSet{{1, 2}}));
    EXPECT_FALSE((CellSet{{1, 2}}) == (CellSet{{2, 1}}));
    CellSet a{{0, 0}, {1, 0}};
    // {1, 0} and {0, 0} are already held and keep their places; the two new cells follow in the
    // argument's order.
    a.UnionWith(CellSet{{1, 0}, {5, 5}, {0, 0}, {-1, 0}});
    EXPECT_EQ(Ordered(a), (std::vector<Vec2i>{{0, 0}, {1, 0}, {5, 5}, {-1, 0}}));
}
