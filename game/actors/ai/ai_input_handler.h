#pragma once
// Monster intent sources. AIInputHandler steers by context: every 0.06 s of game time it looks
// for its target in a circle, checks sight against obstacles, may fire a random ready skill, and
// otherwise scores eight fixed directions (interest toward the last seen point minus danger away
// from nearby obstacles). NormalEnemyAI adds a melee test; SimpleFollowAI walks straight at the
// hero while it is near. ActiveAIByDistance puts a monster to sleep while the hero is far.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/routine/routine.h"
#include "game/actors/input_handler.h"
#include "game/actors/skills/skill.h"

class Actor;
namespace StateMachine {
class FiniteStateMachine;
class Player;
}

namespace Input {

struct Directions {
    // Diagonals are not normalised: the scores use them as they are.
    static constexpr std::array<engine::Vec2, 8> Dirs{
        engine::Vec2{0, 1}, engine::Vec2{0, -1}, engine::Vec2{-1, 0}, engine::Vec2{1, 0},
        engine::Vec2{1, 1}, engine::Vec2{1, -1}, engine::Vec2{-1, -1}, engine::Vec2{-1, 1}};
};

class AIInputHandler : public engine::Component, public InputHandler {
public:
    static constexpr float kSteeringPeriod = 0.06f;

    bool _working = true;
    engine::LayerMask _targetLayer;
    float _detectTargetRange = 0;
    engine::Vec3 _detectTargetOffset{};
    float _minDistance = 0;
    engine::Vec3 findTargetMarkOffset{0, 1, 0};
    bool _hasFindExitTime = false;
    float exitDuration = 5;
    float curExitDuration = 0;
    engine::Ref<engine::GameObject> _target;
    engine::Ref<engine::GameObject> _lastTarget;
    engine::Vec2 _targetLastPos{};
    bool _OpenRefractingFind = false;
    float _RefractingStartLength = 2;
    float _RefractingStepLength = 2;
    float _RefractingMaxLength = 10;
    engine::LayerMask _obstacleLayer;
    float _detectObstacleRange = 0;
    std::vector<engine::Collider2D*> _obstacles;
    float _AgentColliderSize = 0;
    engine::Vec3 _AgentCenterOffset{};
    int gizmoLevel = 0;
    engine::Vec2 _RefractingPos{};
    std::vector<engine::Ref<Skill>> _skillInputs;
    std::array<float, 8> _interest{};
    std::array<float, 8> _danger{};
    engine::Vec2 _direction{};
    engine::Ref<Actor> _actor;
    float staminaValue = 0;

    void Working(bool working) override { _working = working; }
    engine::Vec2 GetMove() override { return _working ? _direction : engine::Vec2{}; }
    std::vector<engine::Ref<Skill>>* GetSkillInputs() override { return &_skillInputs; }
    bool GetInputAttack() override { return false; }
    virtual void SteeringAction();
    virtual bool SkillAction();
    virtual void DetectObstacles();

    void StartSteering();
    // Shows the alert mark above the monster.
    void FindTarget();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

    engine::Vec2 GetCenterPos() const;
    // The skill calls, one place for the whole AI.
    virtual bool SkillCheck(Skill& skill);
    virtual int SkillStamina(Skill& skill);
    virtual void SkillExcute(Skill& skill);

private:
    bool Check();
    bool CheckReached() const;
    void RefractingFind();
    void DetectTarget();
    void UpdateDanger();
    void UpdateInterest();
    void SteeringDecide();
};

class NormalEnemyAI : public AIInputHandler {
public:
    float _minAttackRange = 0.1f;

    bool GetInputAttack() override;
};

class SimpleFollowAI : public engine::Component, public EnemyInputHandler {
public:
    float stopDistance = 0.02f;
    float followDistance = 5;
    float exitDuration = 5;
    float curExitDuration = 0;
    bool showTargetFindMark = true;
    engine::Vec3 findTargetMarkOffset{0, 1, 0};
    engine::Ref<::StateMachine::Player> _player;
    engine::Vec2 _direction{};
    bool _working = false;

    void FindTarget(float exitTime) override;
    void Working(bool working) override { _working = working; }
    engine::Vec2 GetMove() override;
    std::vector<engine::Ref<Skill>>* GetSkillInputs() override { return nullptr; }
    bool GetInputAttack() override { return false; }

    void FindPlayer();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Input

class ActiveAIByDistance : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> watchTarget;
    float distance = 0;
    ::StateMachine::FiniteStateMachine* _targetState = nullptr;

    void Init(engine::GameObject* target, engine::GameObject* watchTarget, float distance);

protected:
    void FixedUpdate() override;

private:
    void TakeStateMachine();
    engine::Routine WakeNextFrame(engine::Ref<engine::GameObject> monster);
    engine::Ref<Actor> _targetActor;
    bool _stepped = false;  // a first step (or Init) has taken what data left unset
};
