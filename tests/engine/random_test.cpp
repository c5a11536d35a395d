/*
 * Pins down the random generator's contract: integer ranges exclude their upper bound, an empty
 * range returns its lower bound, and reseeding with the same number gives the same first draw
 * again.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"

TEST(Random, RangeIsHalfOpenAndEmptyRangeGivesLowerBound) {
    engine::Random::Seed(7);
    for (int i = 0; i < 1000; ++i) {
        int v = engine::Random::Range(2, 5);
        EXPECT_GE(v, 2);
        EXPECT_LT(v, 5);
    }
    EXPECT_EQ(engine::Random::Range(4, 4), 4);
    float f = engine::Random::Value();
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
    EXPECT_LE(engine::Random::InsideUnitCircle().length(), 1.0f);
}

TEST(Random, SameSeedSameSequence) {
    engine::Random::Seed(42);
    int a = engine::Random::Range(0, 1000000);
    engine::Random::Seed(42);
    EXPECT_EQ(a, engine::Random::Range(0, 1000000));
}
