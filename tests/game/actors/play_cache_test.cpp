/*
 * Checks the run-wide player cache: healing stays within its limits, and a cleared cache comes
 * back with default values. The cache is shared static state that is created when first read, so
 * the fixture clears it on both sides.
 */
#include <gtest/gtest.h>

#include "game/actors/combat/play_cache_manage.h"

using GameData::Cache::PlayCache;
using GameData::Cache::PlayCacheManage;

class PlayCacheTest : public ::testing::Test {
protected:
    void SetUp() override { PlayCacheManage::ResetForTests(); }
    void TearDown() override { PlayCacheManage::ResetForTests(); }
};

TEST_F(PlayCacheTest, HealingKeepsHpWithinZeroAndTheMaximum) {
    struct Case {
        // The maximum is the default 30. The last two cases use the ends of the int range, where
        // 29 + INT32_MAX would overflow if added as plain ints.
        int start, add, expected;
    } cases[] = {{30, -50, 0}, {30, 999, 30}, {10, 5, 15}, {10, -3, 7}, {0, INT32_MIN, 0}, {29, INT32_MAX, 30}};
    for (const Case& c : cases) {
        PlayCacheManage::Cache().hp = c.start;
        PlayCacheManage::AddHP(c.add);
        EXPECT_EQ(PlayCacheManage::Cache().hp, c.expected) << c.start << " + " << c.add;
    }
}

TEST_F(PlayCacheTest, TheFirstReaderAfterClearingGetsEveryDefault) {
    PlayCache& used = PlayCacheManage::Cache();
    // The numbers, lists and flag differ from the defaults, so a field that survived the clearing
    // would be noticed.
    used = PlayCache{40, 12, 4, 77, 3, 0.5f, 20, 50, 90, 5, {1}, {2}, 2, nullptr, nullptr, true};
    PlayCacheManage::ClearCache();
    // Must come before the next read, because Cache() makes a new one.
    EXPECT_FALSE(PlayCacheManage::HasCache());
    const PlayCache& fresh = PlayCacheManage::Cache();
    EXPECT_EQ(fresh.maxHp, 30);
    EXPECT_EQ(fresh.hp, 30);
    EXPECT_EQ(fresh.level, 1);
    EXPECT_EQ(fresh.experience, 0);
    EXPECT_EQ(fresh.damage, 0);
    EXPECT_EQ(fresh.coolTime, 0);
    EXPECT_EQ(fresh.recoverHpRate, 0);
    EXPECT_EQ(fresh.criticalRate, 5);
    EXPECT_EQ(fresh.criticalDamage, 30);
    EXPECT_EQ(fresh.clearLevelCount, 0);
    EXPECT_TRUE(fresh.skills.empty());
    EXPECT_EQ(fresh.imitateData, nullptr);
    EXPECT_EQ(fresh.originImitateData, nullptr);
    EXPECT_FALSE(fresh.isImitated);
}

TEST_F(PlayCacheTest, HealingWithNoCacheMakesOneFirst) {
    ASSERT_FALSE(PlayCacheManage::HasCache());
    PlayCacheManage::AddHP(nullptr, -4);
    // The new cache starts at 30, and 30 - 4 leaves 26.
    EXPECT_EQ(PlayCacheManage::Cache().hp, 26);
}
