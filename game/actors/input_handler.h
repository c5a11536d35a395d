#pragma once
// An actor's intent source: the hero's input and the monsters' AI implement it on the actor's
// object beside their engine::Component base, and the states and skills find it with
// dynamic_cast. Only Working, GetMove, GetSkillInputs and GetInputAttack must be written; the
// others answer no lock, zero vectors and ignore what they are given.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

class Skill;
namespace engine {
class GameObject;
}

namespace Input {

class InputHandler {
public:
    virtual ~InputHandler() = default;

    virtual void Working(bool working) = 0;
    virtual engine::Vec2 GetMove() = 0;
    virtual engine::Vec2 GetLastMove() { return {}; }
    virtual void SetLastMove(engine::Vec2) {}
    virtual bool Looking() { return false; }
    virtual engine::Vec2 GetLook() { return {}; }
    virtual void SetLook(engine::GameObject* target, bool always) {
        (void)target;
        (void)always;
    }
    // The handler's own list of skill slots in slot order; the skill controller appends its
    // skills to it when it starts. Null: the handler keeps no list.
    virtual std::vector<engine::Ref<Skill>>* GetSkillInputs() = 0;
    virtual bool GetInputAttack() = 0;
};

// A monster's input source: a hit wakes it and keeps its target for `exitTime` seconds.
class EnemyInputHandler : public InputHandler {
public:
    virtual void FindTarget(float exitTime) = 0;
};

}  // namespace Input
