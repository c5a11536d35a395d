#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/store/advertisment_controller.h"
#include "store_fixture.h"

using namespace store_test;

class AdvertismentTest : public StoreTest {
protected:
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
};

// The simulated advertisement fires 2 s of game time after it opens; opened while game time is
// stopped, its wait stands still until time runs again.
TEST_F(AdvertismentTest, FiresAfterTwoSecondsOfGameTime) {
    struct Case {
        const char* name;
        double stoppedFor;  // real seconds at time scale 0 after opening
    };
    for (const Case& c : {Case{"time running", 0}, Case{"opened while time is stopped", 5}}) {
        SCOPED_TRACE(c.name);
        engine::Loop::ResetWorld();
        engine::World::CreateScene("Test");
        Install(TestSettings());
        engine::World::CreateGameObject("Manager")->AddComponent<AdvertismentManager>();
        auto* controller = engine::World::CreateGameObject("Board")->AddComponent<AdvertismentController>();
        int fired = 0;
        controller->callback.AddListener([&] { ++fired; });
        Frames(1);
        if (c.stoppedFor > 0) engine::Time::setTimeScale(0);
        controller->ShowReward();
        Seconds(c.stoppedFor);
        engine::Time::setTimeScale(1);
        Seconds(1.9);
        EXPECT_EQ(fired, 0);
        Seconds(0.2);
        EXPECT_EQ(fired, 1);
    }
}
