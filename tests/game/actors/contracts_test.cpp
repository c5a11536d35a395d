/*
 * Checks what the actor interfaces answer when an implementer supplies only the required
 * operations, and how a death trigger behaves with and without listeners. The bare types override
 * nothing beyond those operations, so the other calls land in the base class defaults.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/actors/die_trigger.h"
#include "game/actors/i_progress.h"
#include "game/actors/input_handler.h"
#include "support/world_fixture.h"

namespace {
// Provides only what an input source must provide.
class BareInput : public Input::InputHandler {
public:
    void Working(bool) override {}
    engine::Vec2 GetMove() override { return {1, 0}; }
    std::vector<engine::Ref<Skill>>* GetSkillInputs() override { return nullptr; }
    bool GetInputAttack() override { return false; }
};
class BareProgress : public Basic::IProgress {
public:
    void SetProgress(float, std::function<void()>) override {}
};
}  // namespace

TEST(ActorContracts, AnInputSourceWithOnlyTheRequiredOperationsAnswersNoLockAndZeroVectors) {
    BareInput input;
    input.SetLook(nullptr, true);
    // A non-zero move shows that the default keeps nothing: GetLastMove still answers zero.
    input.SetLastMove({3, 4});
    EXPECT_FALSE(input.Looking());
    EXPECT_EQ(input.GetLook().sqrLength(), 0);
    EXPECT_EQ(input.GetLastMove().sqrLength(), 0);
    EXPECT_EQ(input.GetSkillInputs(), nullptr);
    EXPECT_EQ(BareProgress().GetProgress(), 0);
}

class DieTriggerTest : public testing_support::WorldTest {};

TEST_F(DieTriggerTest, TriggerFiresTheListenersAndWithoutAnyDoesNothing) {
    auto* trigger = engine::World::CreateGameObject("Bat")->AddComponent<Combat::DieTrigger>();
    // This call finds no listener and is not kept for later ones, so fired ends at 1, not 2.
    trigger->Trigger();
    int fired = 0;
    trigger->OnHappen.AddListener([&] { ++fired; });
    trigger->Trigger();
    EXPECT_EQ(fired, 1);
}
