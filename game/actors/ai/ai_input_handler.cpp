/*
 * Plays the part of a controller for computer-driven actors. In AIInputHandler a repeating step
 * looks for a target, tries a skill and otherwise weighs interest against danger for each entry of
 * Directions::Dirs to get _direction. _targetLastPos is the goal of the walk and outlives the
 * target, so an actor still heads for the place where it last saw one. SimpleFollowAI replaces
 * this with plain following of the player, and ActiveAIByDistance switches a whole monster on and
 * off by its distance from the hero.
 */
#include "game/actors/ai/ai_input_handler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/lifecycle.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/reflect/registry.h"
#include "game/actors/actor.h"
#include "game/actors/core/state_data_holder.h"
#include "game/actors/player.h"
#include "game/actors/skills/skill_calls.h"
#include "game/presentation/effects/effect_manager.h"

namespace {

engine::Vec2 Xy(engine::Vec3 v) { return {v.x, v.y}; }

// Normalised over three axes (zero at 1e-5 or shorter), x and y kept.
engine::Vec2 Direction3(engine::Vec3 v) {
    // Depth counts in the length, so the result can be shorter than 1: (3, 0, 4) has length 5 and
    // gives (0.6, 0).
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length <= 1e-5f ? engine::Vec2{} : engine::Vec2{v.x / length, v.y / length};
}

void ShowAlert(engine::GameObject* owner, engine::Vec3 offset) {
    if (EffectManager* m = EffectManager::instance.get())
        m->ShowEffect(EffectEnum::ExclamatoryEffect, owner->position() + offset, owner);
}

}  // namespace

namespace Input {

void AIInputHandler::Awake() {
    _direction = {};
    _skillInputs.clear();
    _interest.fill(0);
    _danger.fill(0);
    _actor.reset(GetComponent<Actor>());
}

void AIInputHandler::Start() { StartSteering(); }

// The step is named by a string that is also registered at the end of the file; a rename must
// reach both.
void AIInputHandler::StartSteering() { InvokeRepeating("SteeringAction", 0, kSteeringPeriod); }

void AIInputHandler::Update() {
    const float dt = engine::Time::deltaTime();
    if (_actor && _actor->DataHolder()) {
        auto& numbers = _actor->DataHolder()->BaseData();
        // The handler's own staminaValue is only a meter for the next award, while the actor's
        // stamina is the one in numbers. At speed 0.5 the meter fills in 2 seconds, pays out
        // staminaRecoverAmount and starts again from zero, dropping any excess.
        staminaValue += dt * numbers.staminaRecoverSpeed;
        if (staminaValue >= 1) {
            staminaValue = 0;
            numbers.staminaValue += numbers.staminaRecoverAmount;
        }
    }
    if (_hasFindExitTime && curExitDuration > 0) curExitDuration -= dt;
}

engine::Vec2 AIInputHandler::GetCenterPos() const { return Xy(gameObject()->position() + _AgentCenterOffset); }

void AIInputHandler::FindTarget() { ShowAlert(gameObject(), findTargetMarkOffset); }

void AIInputHandler::SteeringAction() {
    // Both arrays must start at zero: danger is only ever raised below, and interest is left
    // untouched when there is no goal.
    _interest.fill(0);
    _danger.fill(0);
    DetectTarget();
    // When a skill goes off, the rest of the step is skipped and _direction keeps its previous
    // value.
    if (SkillAction()) return;
    DetectObstacles();
    UpdateDanger();
    UpdateInterest();
    SteeringDecide();
}

void AIInputHandler::DetectTarget() {
    const engine::Vec2 center = GetCenterPos();
    engine::Collider2D* found = engine::Physics2D::OverlapCircle(center, std::max(0.0f, _detectTargetRange), _targetLayer);
    if (found) {
        const engine::Vec3 c3{center.x, center.y, gameObject()->position().z + _AgentCenterOffset.z};
        const engine::Vec2 look = Direction3(found->gameObject()->position() + _detectTargetOffset - c3);
        // The ray tests obstacles and targets together, so its first hit tells whether something
        // stands in between. A blocked view drops the target but leaves _targetLastPos as the
        // goal.
        const engine::RaycastHit2D hit = engine::Physics2D::Raycast(center, look, std::max(0.0f, _detectTargetRange),
                                                                    _obstacleLayer | _targetLayer);
        if (hit && _obstacleLayer.Contains(hit.collider->gameObject()->layer())) {
            _target.reset();
            return;
        }
        // The alert and the timer start only when there is no current target and the last timer
        // has run out. A target lost from sight and seen again before that raises no second alert.
        if (_hasFindExitTime && !_target && curExitDuration <= 0) {
            FindTarget();
            curExitDuration = exitDuration;
            _lastTarget.reset(found->gameObject());
        }
        _target.reset(found->gameObject());
    } else if (_hasFindExitTime && curExitDuration > 0) {
        // With nobody in range, the target of the last alert is still pursued until the timer
        // ends, and its real position keeps updating the goal below.
        _target = _lastTarget;
    } else {
        _target.reset();
        return;
    }
    if (_target) _targetLastPos = Xy(_target->position() + _detectTargetOffset);
}

bool AIInputHandler::SkillAction() {
    if (!_target || _skillInputs.empty()) return false;
    // One slot is drawn per step; an empty slot or a failed check ends the attempt without trying
    // the others.
    const int slot = engine::Random::Range(0, static_cast<int>(_skillInputs.size()));
    Skill* skill = _skillInputs[static_cast<size_t>(slot)].get();
    if (!skill || !SkillCheck(*skill)) return false;
    if (!_actor || !_actor->DataHolder()) return false;
    auto& numbers = _actor->DataHolder()->BaseData();
    // Stamina is refilled before the actor goes into "Tired", so it comes out with a full supply.
    // Returning false lets the steering go on in this step.
    if (numbers.staminaValue <= 0) {
        numbers.staminaValue = numbers.staminaMaxValue;
        _actor->ChgState("Tired");
        return false;
    }
    // The cost may take stamina below zero: with 2 left, a skill costing 5 still goes off and
    // leaves -3. The next skill that passes its check then leads to "Tired".
    if (const int cost = SkillStamina(*skill); cost > 0) numbers.staminaValue -= cost;
    SkillExcute(*skill);
    return true;
}

void AIInputHandler::DetectObstacles() {
    engine::Physics2D::OverlapCircleAll(GetCenterPos(), std::max(0.0f, _detectObstacleRange), _obstacleLayer, _obstacles);
}

void AIInputHandler::UpdateDanger() {
    const engine::Vec2 center = GetCenterPos();
    const float range = std::max(0.0f, _detectObstacleRange);
    for (engine::Collider2D* obstacle : _obstacles) {
        if (!obstacle) continue;
        const engine::Vec2 p = engine::Physics2D::ClosestPoint(center, obstacle);
        const float d = engine::Vec2::Distance(p, center);
        // When the closest point is the centre itself there is no direction to avoid, so the
        // obstacle adds no danger.
        const engine::Vec2 n = d <= 1e-5f ? engine::Vec2{} : (p - center) / d;
        // A zero range would divide by zero: everything it finds counts in full.
        const float w = d <= _AgentColliderSize || range <= 0 ? 1.0f : (range - d) / range;
        // Danger is the weight times how closely a direction points at the obstacle, and the worst
        // obstacle counts, not the sum. With range 2 and distance 0.5 the weight is 0.75: straight
        // ahead gets 0.75, sideways 0, and directions pointing away stay at 0 because of the max.
        for (size_t i = 0; i < Directions::Dirs.size(); ++i)
            _danger[i] = std::max(_danger[i], w * engine::Vec2::Dot(n, Directions::Dirs[i]));
    }
}

bool AIInputHandler::CheckReached() const {
    return engine::Vec2::Distance(GetCenterPos(), _targetLastPos) <= std::max(0.0f, _minDistance);
}

bool AIInputHandler::Check() {
    // A goal at the world origin counts as having none, which is also the case before anything was
    // seen.
    if (_targetLastPos.sqrLength() < 1e-10f) return false;
    if (!CheckReached()) return true;
    // The search may move the goal, but false is returned all the same, so the actor rests for
    // this step and sets out at the next.
    if (_OpenRefractingFind) RefractingFind();
    return false;
}

void AIInputHandler::UpdateInterest() {
    if (!Check()) {
        // Without a goal to walk to, interest stays at zero in all directions, and the sum in
        // SteeringDecide gives no movement.
        _target.reset();
        return;
    }
    const engine::Vec2 v = (_targetLastPos - GetCenterPos()).normalized();
    // For a goal straight to the right, the direction right scores 1, a diagonal beside it about
    // 0.71, and up, down and everything to the left 0.
    for (size_t i = 0; i < Directions::Dirs.size(); ++i)
        _interest[i] = std::max(0.0f, engine::Vec2::Dot(v, Directions::Dirs[i]));
}

// Looks for a nearby spot from which the target can be seen, for an actor that reached its goal
// while the target is still in range but farther than _minDistance. Spots are tried in rings
// around the actor, nearest ring first; start 1, step 1 and maximum 3 give rings at 1, 2 and 3.
void AIInputHandler::RefractingFind() {
    if (_RefractingMaxLength <= 0) return;
    const engine::Vec2 center = GetCenterPos();
    const float range = std::max(0.0f, _detectTargetRange);
    engine::Collider2D* found = engine::Physics2D::OverlapCircle(center, range, _targetLayer);
    if (!found) return;
    const engine::Vec2 t = Xy(found->gameObject()->position() + _detectTargetOffset);
    if (engine::Vec2::Distance(center, t) <= std::max(0.0f, _minDistance)) return;
    // A step of zero or less would never leave the first ring: that ring is searched alone.
    const float step = _RefractingStepLength > 0 ? _RefractingStepLength : 2 * _RefractingMaxLength + 1;
    for (float a = _RefractingStartLength; a <= _RefractingMaxLength; a += step) {
        for (const engine::Vec2 dir : Directions::Dirs) {
            // A direction is ruled out by an obstacle anywhere within the detection range, even
            // one beyond the spot being tried.
            if (engine::Physics2D::Raycast(center, dir, range, _obstacleLayer)) continue;
            const engine::Vec2 c = center + dir * a;
            _RefractingPos = c;
            const engine::RaycastHit2D hit =
                engine::Physics2D::Raycast(c, (t - c).normalized(), range, _targetLayer | _obstacleLayer);
            // The spot is good only when the first thing hit from it is the target and not an
            // obstacle. It becomes the goal in place of the target's own position.
            if (hit && _targetLayer.Contains(hit.collider->gameObject()->layer())) {
                _targetLastPos = c;
                return;
            }
        }
    }
}

void AIInputHandler::SteeringDecide() {
    engine::Vec2 sum{};
    for (size_t i = 0; i < Directions::Dirs.size(); ++i) {
        // Danger can cancel a direction but not turn it negative: interest 0.7 against danger 0.75
        // gives 0. The net value is written back to _interest.
        const float s = engine::Clamp01(_interest[i] - _danger[i]);
        _interest[i] = s;
        sum += Directions::Dirs[i] * s;
    }
    _direction = sum.normalized();
}

bool AIInputHandler::SkillCheck(Skill& skill) { return SkillCalls::Check(skill); }
int AIInputHandler::SkillStamina(Skill& skill) { return SkillCalls::Stamina(skill); }
void AIInputHandler::SkillExcute(Skill& skill) { SkillCalls::Excute(skill); }

bool NormalEnemyAI::GetInputAttack() {
    // Needs a target held at this moment. The distance runs to the target's own position, without
    // _detectTargetOffset.
    return _target && engine::Vec2::Distance(GetCenterPos(), Xy(_target->position())) < _minAttackRange;
}

void SimpleFollowAI::Start() { Invoke("FindPlayer", 0.2f); }

void SimpleFollowAI::FindPlayer() {
    _player.reset(engine::GameObject::FindObjectOfType<StateMachine::Player>());
    _direction = {};
}

void SimpleFollowAI::Update() {
    if (!_player) return;
    const float d = engine::Vec2::Distance(Xy(_player->gameObject()->position()), Xy(gameObject()->position()));
    // Time spent beyond followDistance adds up, since coming back does not restart the timer while
    // following. With 3 seconds allowed, 2 outside, a return and 1 more outside end the following.
    if (d > followDistance) {
        if (curExitDuration > 0) curExitDuration -= engine::Time::deltaTime();
        if (curExitDuration <= 0) _working = false;
    } else if (!_working) {
        FindTarget(exitDuration);
    }
}

void SimpleFollowAI::FindTarget(float exitTime) {
    // A call while already following changes nothing, so neither the mark nor the timer starts
    // over.
    if (_working) return;
    if (showTargetFindMark) ShowAlert(gameObject(), findTargetMarkOffset);
    _working = true;
    curExitDuration = exitTime;
}

engine::Vec2 SimpleFollowAI::GetMove() {
    if (!_working) return {};
    // The player is looked up again here in case FindPlayer came too early or the player found
    // then is gone.
    if (!_player) _player.reset(engine::GameObject::FindObjectOfType<StateMachine::Player>());
    if (!_player) return {};
    const engine::Vec2 to = Xy(_player->gameObject()->position()) - Xy(gameObject()->position());
    // Close to the player the actor stands still, but _direction keeps the last heading.
    if (to.length() < stopDistance) return {};
    _direction = to.normalized();
    return _direction;
}

}  // namespace Input

void ActiveAIByDistance::Init(engine::GameObject* monster, engine::GameObject* hero, float watchDistance) {
    target.reset(monster);
    watchTarget.reset(hero);
    distance = watchDistance;
    // Marks the setup as done, so the first step does not look for the "Player" tag when the hero
    // passed in is null.
    _stepped = true;
    gameObject()->setName("WatchByDis-" + (hero ? hero->name() : std::string()));
    TakeStateMachine();
}

void ActiveAIByDistance::TakeStateMachine() {
    _targetActor.reset(target ? target->GetComponent<Actor>() : nullptr);
    // StateMachine() dereferences a pointer filled in Awake, so the actor must have woken by now.
    // The address is valid only while the actor lives, which is why FixedUpdate tests _targetActor
    // first.
    _targetState = _targetActor ? &_targetActor->StateMachine() : nullptr;
}

void ActiveAIByDistance::FixedUpdate() {
    // Placed in data without Init: the hero left unset is the scene's "Player", and the state
    // machine is taken, at the first step.
    if (!_stepped) {
        _stepped = true;
        if (!watchTarget) watchTarget.reset(engine::GameObject::FindWithTag("Player"));
    }
    // The watcher has no purpose once either side is gone, nor after the monster dies, and removes
    // its own object.
    if (!target || !watchTarget) {
        engine::Destroy(gameObject());
        return;
    }
    if (!_targetActor) TakeStateMachine();
    if (_targetActor && _targetState && _targetState->CurrentState() &&
        _targetState->CurrentState()->StateName == "Die") {
        engine::Destroy(gameObject());
        return;
    }
    const float d = engine::Vec2::Distance(Xy(target->position()), Xy(watchTarget->position()));
    // Exactly at the limit the monster is active: with distance 10 it goes off above 10 and comes
    // back at 10 or less. The watcher has to sit on an object of its own to keep stepping while
    // the monster is off.
    if (target->activeSelf() && d > distance) {
        target->SetActive(false);
        if (auto* input = target->GetComponent<Input::InputHandler>()) input->Working(false);
    } else if (!target->activeSelf() && d <= distance) {
        target->SetActive(true);
        StartRoutine(WakeNextFrame(target));
    }
}

// Input comes back one frame after the monster does. The reference is taken by value, so the
// routine keeps its own copy across the wait, and it is tested afterwards because the monster may
// have been destroyed meanwhile.
engine::Routine ActiveAIByDistance::WakeNextFrame(engine::Ref<engine::GameObject> monster) {
    co_await engine::NextFrame{};
    if (!monster) co_return;
    if (auto* input = monster->GetComponent<Input::InputHandler>()) input->Working(true);
}

namespace Input {
MIMIC_REGISTER(AIInputHandler) {
    type.field("_working", &AIInputHandler::_working)
        .field("_targetLayer", &AIInputHandler::_targetLayer)
        .field("_detectTargetRange", &AIInputHandler::_detectTargetRange)
        .field("_detectTargetOffset", &AIInputHandler::_detectTargetOffset)
        .field("_minDistance", &AIInputHandler::_minDistance)
        .field("findTargetMarkOffset", &AIInputHandler::findTargetMarkOffset)
        .field("_hasFindExitTime", &AIInputHandler::_hasFindExitTime)
        .field("exitDuration", &AIInputHandler::exitDuration)
        .field("curExitDuration", &AIInputHandler::curExitDuration)
        .field("_OpenRefractingFind", &AIInputHandler::_OpenRefractingFind)
        .field("_RefractingStartLength", &AIInputHandler::_RefractingStartLength)
        .field("_RefractingStepLength", &AIInputHandler::_RefractingStepLength)
        .field("_RefractingMaxLength", &AIInputHandler::_RefractingMaxLength)
        .field("_obstacleLayer", &AIInputHandler::_obstacleLayer)
        .field("_detectObstacleRange", &AIInputHandler::_detectObstacleRange)
        .field("_AgentColliderSize", &AIInputHandler::_AgentColliderSize)
        .field("_AgentCenterOffset", &AIInputHandler::_AgentCenterOffset)
        .field("gizmoLevel", &AIInputHandler::gizmoLevel)
        .method("SteeringAction", &AIInputHandler::SteeringAction)
        .method("StartSteering", &AIInputHandler::StartSteering)
        .method("FindTarget", &AIInputHandler::FindTarget);
}
MIMIC_REGISTER(NormalEnemyAI) { type.base<AIInputHandler>().field("_minAttackRange", &NormalEnemyAI::_minAttackRange); }
MIMIC_REGISTER(SimpleFollowAI) {
    type.field("stopDistance", &SimpleFollowAI::stopDistance)
        .field("followDistance", &SimpleFollowAI::followDistance)
        .field("exitDuration", &SimpleFollowAI::exitDuration)
        .field("showTargetFindMark", &SimpleFollowAI::showTargetFindMark)
        .field("findTargetMarkOffset", &SimpleFollowAI::findTargetMarkOffset)
        .field("_working", &SimpleFollowAI::_working)
        .method("FindPlayer", &SimpleFollowAI::FindPlayer);
}
}  // namespace Input
MIMIC_REGISTER(ActiveAIByDistance) {
    type.field("target", &ActiveAIByDistance::target)
        .field("watchTarget", &ActiveAIByDistance::watchTarget)
        .field("distance", &ActiveAIByDistance::distance);
}
