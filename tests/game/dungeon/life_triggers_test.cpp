/*
 * Checks the small components that turn an object's start, enabling, disabling, destruction or a
 * reached count into a trigger event, by counting how often listeners are called.
 */
#include <gtest/gtest.h>

#include "engine/core/lifecycle.h"
#include "engine/core/time.h"
#include "game/dungeon/encounters/life_triggers.h"
#include "support/world_fixture.h"

using namespace engine;

class LifeTriggersTest : public testing_support::WorldTest {};

TEST_F(LifeTriggersTest, StartTriggerFiresAtStartOrAfterGameTimeDelay) {
    auto* now = World::CreateGameObject("Now")->AddComponent<StartTrigger>();
    auto* later = World::CreateGameObject("Later")->AddComponent<StartTrigger>();
    later->delaySeconds = 1.5f;
    int nowFired = 0, laterFired = 0;
    now->trigger.AddListener([&] { ++nowFired; });
    later->trigger.AddListener([&] { ++laterFired; });
    Frames(1);
    EXPECT_EQ(nowFired, 1);
    EXPECT_EQ(laterFired, 0);
    // 89 frames in all, about 1.483 s, just short of the delay; two more make 91, about 1.517 s,
    // just past it.
    Frames(88);  // 1.48 s
    EXPECT_EQ(laterFired, 0);
    Frames(2);
    EXPECT_EQ(laterFired, 1);
}

TEST_F(LifeTriggersTest, EnableTriggerOnOffOnAndDestroyTrigger) {
    GameObject* o = World::CreateGameObject("Switch");
    // Inactive while the components and listeners are added, so the first activation is already
    // counted: on, off, on gives two and one.
    o->SetActive(false);
    auto* t = o->AddComponent<EnableTrigger>();
    auto* d = o->AddComponent<DestroyTrigger>();
    int on = 0, off = 0, gone = 0;
    t->trigger.AddListener([&] { ++on; });
    t->disableTrigger.AddListener([&] { ++off; });
    d->trigger.AddListener([&] { ++gone; });
    o->SetActive(true);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(on, 2);
    EXPECT_EQ(off, 1);
    Destroy(o);
    Frames(1);
    EXPECT_EQ(gone, 1);
}

// The need of 3 is a threshold and not a one-time latch, so the fourth call fires again.
TEST_F(LifeTriggersTest, ConditionTriggerFiresAtAndAboveTheNeed) {
    auto* c = World::CreateGameObject("Count")->AddComponent<ConditionTrigger>();
    c->needCount = 3;
    std::vector<int> firedAt;
    int call = 0;
    c->trigger.AddListener([&] { firedAt.push_back(call); });
    // The loop runs on the outer variable, which the listener captures by reference to record the
    // call that fired it.
    for (call = 1; call <= 4; ++call) c->FixCondition(1);
    EXPECT_EQ(firedAt, (std::vector<int>{3, 4}));
}
