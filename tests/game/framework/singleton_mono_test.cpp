/*
 * Checks that a SingletonMono instance pointer follows the newest component and reads null once
 * that component is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/lifecycle.h"
#include "game/framework/singleton_mono.h"
#include "support/world_fixture.h"

namespace {
class SceneBoss : public BaseTool::SingletonMono<SceneBoss> {};
}  // namespace

class SingletonMonoTest : public testing_support::WorldTest {};

TEST_F(SingletonMonoTest, LastCreatedWinsAndDestroyedInstanceReadsNull) {
    auto* first = engine::World::CreateGameObject("A")->AddComponent<SceneBoss>();
    EXPECT_EQ(SceneBoss::instance.get(), first);
    auto* second = engine::World::CreateGameObject("B")->AddComponent<SceneBoss>();
    EXPECT_EQ(SceneBoss::instance.get(), second);
    engine::Destroy(second->gameObject());
    Frames(1);
    // The pointer does not fall back to the first component, even though that one was not
    // destroyed.
    EXPECT_EQ(SceneBoss::instance.get(), nullptr);
}
