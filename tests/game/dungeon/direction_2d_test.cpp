/*
 * Pins the contents and order of the direction lists, and checks that a random direction costs one
 * index draw into the basic list. The random test draws the index itself, then seeds again so that
 * the call under test repeats that draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/random.h"
#include "game/dungeon/generator/direction_2d.h"

using engine::Vec2i;
using ProceduralMap::Direction2D;

TEST(Direction2D, ListsHoldTheirDirectionsInOrder) {
    EXPECT_EQ(Direction2D::BasicDir, (std::array<Vec2i, 4>{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}}));
    EXPECT_EQ(Direction2D::DiagonalDir, (std::array<Vec2i, 4>{{{1, 1}, {1, -1}, {-1, -1}, {-1, 1}}}));
    // Clockwise from up; the wall marks depend on this order.
    EXPECT_EQ(Direction2D::EightDir,
              (std::array<Vec2i, 8>{{{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}}}));
}

TEST(Direction2D, RandomDirIsTheBasicEntryAtTheDrawnIndex) {
    std::set<std::pair<int, int>> seen;
    for (int seed = 0; seed < 64; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        const int index = engine::Random::Range(0, 4);
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        const Vec2i dir = Direction2D::GetBasicRandomDir();
        EXPECT_EQ(dir, Direction2D::BasicDir[static_cast<std::size_t>(index)]);
        seen.insert({dir.x, dir.y});
    }
    // All four directions must occur within the 64 seeds, so no list entry goes unchecked.
    EXPECT_EQ(seen.size(), 4u);
}
