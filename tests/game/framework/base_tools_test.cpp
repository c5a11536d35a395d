/*
 * Covers small framework helpers: key and value lists, emptiness checks, percentage chances and
 * two singleton bases. The chance tests seed the shared engine::Random, and the singleton tests
 * work on static state that outlives a single test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "engine/core/random.h"
#include "game/framework/game_data_util.h"
#include "game/framework/rate_util.h"
#include "game/framework/single_ton.h"
#include "game/framework/singleton.h"
#include "game/framework/str_util.h"

using BaseTool::Entry;
using BaseTool::GameDataUtil;

namespace {

TEST(GameDataUtil, TheFirstEntryOfAKeyWins) {
    std::vector<Entry> entries{{"door", "1"}, {"Door", "2"}, {"door", "3"}};
    EXPECT_EQ(GameDataUtil::GetValueByKey(entries, "door"), "1");
    EXPECT_EQ(GameDataUtil::GetValueByKey(entries, "Door"), "2");
    EXPECT_EQ(GameDataUtil::GetValueByKey(entries, "DOOR"), std::nullopt);

    // Only the first match is changed: the later duplicate keeps its 3. An absent key is appended
    // at the end.
    GameDataUtil::SetEntryValue(entries, "door", "9");
    EXPECT_EQ(entries, (std::vector<Entry>{{"door", "9"}, {"Door", "2"}, {"door", "3"}}));
    GameDataUtil::SetEntryValue(entries, "chest", "0");
    EXPECT_EQ(entries.back(), Entry("chest", "0"));
    EXPECT_EQ(entries.size(), 4u);
}

TEST(StrUtil, OnlyNullAndEmptyAreEmpty) {
    const char* none = nullptr;
    EXPECT_TRUE(BaseTool::StrUtil::isEmpty(none));
    EXPECT_TRUE(BaseTool::StrUtil::isEmpty(""));
    EXPECT_TRUE(BaseTool::StrUtil::isEmpty(std::string()));
    EXPECT_TRUE(BaseTool::StrUtil::isEmpty(std::optional<std::string>()));
    EXPECT_FALSE(BaseTool::StrUtil::isEmpty(" "));
    EXPECT_FALSE(BaseTool::StrUtil::isEmpty(std::string("\t")));
}

TEST(RateUtil, EdgesNeverOrAlwaysPass) {
    engine::Random::Seed(3);
    for (int i = 0; i < 500; ++i) {
        EXPECT_FALSE(Util::RateUtil::ShouldAction(0));
        EXPECT_FALSE(Util::RateUtil::ShouldAction(-5));
        EXPECT_TRUE(Util::RateUtil::ShouldAction(100));
        EXPECT_TRUE(Util::RateUtil::ShouldAction(250));
    }
}

TEST(RateUtil, PassesExactlyForDrawsBelowTheRate) {
    int passed = 0;
    const int rounds = 4000;
    for (int seed = 0; seed < rounds; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        // ShouldAction makes the same draw from 0 to 99, so after reseeding the test knows it
        // beforehand: 29 passes a rate of 30, and 30 fails.
        int draw = engine::Random::Range(0, 100);
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        bool pass = Util::RateUtil::ShouldAction(30);
        EXPECT_EQ(pass, draw < 30) << "draw " << draw;
        passed += pass;
    }
    // Allows 1080 to 1320 passes out of 4000. The seeds are fixed, so the count does not vary
    // between runs.
    EXPECT_NEAR(passed / double(rounds), 0.30, 0.03);
}

struct Counted : BaseTool::Singleton<Counted> {
    inline static int made = 0;
    inline static bool fail = false;
    Counted() {
        // Throws before counting, so made tells how many instances were completed.
        if (fail) throw std::runtime_error("cannot make");
        ++made;
    }
};

TEST(Singleton, MadeOnFirstReadRetriedAfterAFailureAndRenewedByReset) {
    // An instance left from earlier would be returned without running the constructor, and the
    // failing first read could not be seen.
    Counted::ResetForTests();
    Counted::made = 0;
    Counted::fail = true;
    EXPECT_THROW(Counted::instance(), std::runtime_error);
    Counted::fail = false;
    Counted& first = Counted::instance();
    EXPECT_EQ(&Counted::instance(), &first);
    EXPECT_EQ(Counted::made, 1);
    Counted::ResetForTests();
    Counted::instance();
    EXPECT_EQ(Counted::made, 2);
    Counted::ResetForTests();
}

struct OncePerType : Basic::SingleTon<OncePerType> {
    int value = 0;
};

TEST(SingleTon, OneInstancePerType) {
    // Written through one call and read through another, the 5 survives only if both give the same
    // object.
    OncePerType::Instance().value = 5;
    EXPECT_EQ(OncePerType::Instance().value, 5);
    EXPECT_EQ(&OncePerType::Instance(), &OncePerType::Instance());
}

}  // namespace
