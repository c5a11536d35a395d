/*
 * Checks that seeded input can be repeated. Each run resets the world, loads the actions again,
 * lets the monkey play a set number of frames and returns the action phases as text, so two whole
 * runs compare as strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/loop.h"
#include "engine/input/input_system.h"
#include "engine/input/monkey.h"
#include "support/world_fixture.h"

using namespace engine;
using namespace engine::input;

namespace {

class MonkeyTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseRealAssets();
        ASSERT_TRUE(InputSystem::LoadActions());
    }
    // The phase of every action after each frame, as one line per frame.
    std::string Trace(std::uint64_t seed, int frames) {
        Loop::ResetWorld();  // every run from released controls
        EXPECT_TRUE(InputSystem::LoadActions());
        Monkey::Start(seed, {960, 540});
        std::string trace;
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            // One digit per action, taken from the number of its phase, so equal traces also need
            // the actions listed in the same order.
            for (InputAction* a : InputSystem::Actions()) trace += static_cast<char>('0' + static_cast<int>(a->phase()));
            trace += '\n';
        }
        Monkey::Stop();
        return trace;
    }
};

TEST_F(MonkeyTest, TheSameSeedGivesTheSameInputAndAnotherSeedOther) {
    std::string first = Trace(7, 300);
    EXPECT_EQ(Trace(7, 300), first);
    EXPECT_NE(Trace(8, 300), first);
    EXPECT_NE(first.find_first_of("12"), std::string::npos) << "some action was pressed";
}

}  // namespace
