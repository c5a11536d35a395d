#pragma once
// A test-only input source: the test sets the move and the attack button directly. It also
// answers as a monster's source and counts the wake-ups a hit gives it.
#include <vector>

#include "engine/core/component.h"
#include "game/actors/input_handler.h"
#include "game/actors/skills/skill.h"

namespace testing_support {

class ScriptedInput : public engine::Component, public Input::EnemyInputHandler {
public:
    engine::Vec2 move{};
    bool attack = false;
    bool working = true;
    int woken = 0;
    float lastExitTime = 0;
    std::vector<engine::Ref<Skill>> skills;

    void Working(bool on) override { working = on; }
    engine::Vec2 GetMove() override { return move; }
    std::vector<engine::Ref<Skill>>* GetSkillInputs() override { return &skills; }
    bool GetInputAttack() override { return attack; }
    void FindTarget(float exitTime) override {
        ++woken;
        lastExitTime = exitTime;
    }
};

}  // namespace testing_support
