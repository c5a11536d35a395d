/*
 * Turns a stored direction, a sensed collider or the hero's position into motion. SetDirection
 * normalises the direction that the velocity movers, the facing scale and the one-time rotation
 * read later. Components look up their rigid body or mover in Awake, so Start and the later steps
 * can use it. Velocity movers write to the body again on each step, while MoveToTarget and
 * FollowPlayer write the position themselves. The random burst creates timed movers, fills in
 * their speed, duration and direction, and only then starts them.
 */
#include "game/actors/skills/simple_movers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"

namespace {
constexpr float kPi = 3.14159265358979f;
// Positive degrees turn counter-clockwise: (0, 1) by 90 gives (-1, 0).
engine::Vec2 Rotate(engine::Vec2 v, float degrees) {
    const float r = degrees * kPi / 180.0f;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}
}  // namespace

namespace Basic {

void DirectionMono::SetDirection(engine::Vec2 direction) {
    const float length = std::hypot(direction.x, direction.y);
    // The threshold keeps a near-zero length out of the division. (3, 4) has length 5 and is
    // stored as (0.6, 0.8).
    _direction = length <= 1e-5f ? engine::Vec2{0, 0} : engine::Vec2{direction.x / length, direction.y / length};
}

}  // namespace Basic

namespace Basic::Behavior {

void SingleMove::Awake() { _rb.reset(GetComponent<engine::Rigidbody2D>()); }

// Takes over the chosen axes once, so later changes of `copyDir` are not followed. The mix is
// normalised again: own (0, 1) with only X taken from (1, 0) becomes about (0.71, 0.71).
void SingleMove::Start() {
    if (!copyDir) return;
    const engine::Vec2 other = copyDir->Direction();
    SetDirection({copyX ? other.x : _direction.x, copyY ? other.y : _direction.y});
}

void SingleMove::FixedUpdate() {
    // Both axes are overwritten on each physics step, so velocity given to the body by other means
    // does not last while this runs.
    if (_rb) _rb->setVelocity({speed * _direction.x, speed * _direction.y});
}

// Replaces the base Start, so `copyDir` has no effect here. The aim is taken once and does not
// home in; with no hero the stored direction stays.
void SingleMoveToPlayer::Start() {
    if (auto* hero = engine::GameObject::FindWithTag("Player")) {
        const engine::Vec3 d = hero->position() - gameObject()->position();
        SetDirection({d.x, d.y});
    }
}

void SingleMoveSeconds::Awake() { _rb.reset(GetComponent<engine::Rigidbody2D>()); }

void SingleMoveSeconds::Move() { StartRoutine(TimedMove()); }

engine::Routine SingleMoveSeconds::TimedMove() {
    // The end time is fixed here, while speed and direction are read anew each frame. Started at
    // 2.0 with a duration of 0.5, the loop ends on the first frame at or after 2.5.
    const double stop = engine::Time::time() + duration;
    while (engine::Time::time() < stop) {
        if (_rb) _rb->setVelocity({speed * _direction.x, speed * _direction.y});
        co_await engine::NextFrame{};
    }
    // The loop leaves the last velocity on the body, so it has to be cleared for the object to
    // stop.
    if (_rb) _rb->setVelocity({0, 0});
}

void SingleFace::Start() {
    // Invoke finds the method by its name, so renaming Face means changing this string too.
    if (delay > 0)
        Invoke("Face", delay);
    else
        Face();
}

// The direction component replaces the scale on that axis and is not multiplied into it: (-1, 0)
// gives an x scale of -1, a mirrored object.
void SingleFace::Face() {
    engine::Vec3 s = gameObject()->localScale();
    if (faceX) s.x = _direction.x;
    if (faceY) s.y = _direction.y;
    gameObject()->setLocalScale(s);
}

void MoveToTarget::FixedUpdate() {
    const engine::Vec3 p = gameObject()->position();
    // Without `alwaysMove` the target is sensed anew each step and lost once it leaves the circle.
    // With it, a target once found is chased at any distance for as long as the reference holds.
    if (!(alwaysMove && _target)) _target.reset(engine::Physics2D::OverlapCircle({p.x, p.y}, checkRadius, targetLayer));
    if (!_target) return;
    const engine::Vec3 t = _target->gameObject()->position();
    const float dx = t.x - p.x, dy = t.y - p.y;
    const float distance = std::hypot(dx, dy);
    // Close enough counts as arrived, which also keeps the division below away from zero.
    if (distance < 0.02f) return;
    // The cap prevents overshoot: at distance 0.05, a speed of 10 and a 0.02 s step would move
    // 0.2, so 0.05 is used.
    const float step = std::min(distance, speed * engine::Time::fixedDeltaTime());
    gameObject()->setPosition({p.x + dx / distance * step, p.y + dy / distance * step, 0});
}

void FollowPlayer::Start() { StartRoutine(Search()); }

// Looks every 0.1 s until a hero exists, then ends for good; a hero that appears later in place of
// the first is not searched for.
engine::Routine FollowPlayer::Search() {
    for (;;) {
        if (auto* hero = engine::GameObject::FindWithTag("Player")) {
            _playerTrans.reset(hero);
            co_return;
        }
        co_await engine::WaitForSeconds{0.1f};
    }
}

void FollowPlayer::Update() {
    if (!_playerTrans || !isFollow) return;
    const engine::Vec3 h = _playerTrans->position();
    const engine::Vec3 own = gameObject()->position();
    gameObject()->setPosition({h.x, h.y, includeZ ? h.z : own.z});
}

}  // namespace Basic::Behavior

float RotateToMoveDir::AngleFromUp(engine::Vec2 d) {
    const engine::Vec2 up{0, 1};
    const float lengths = std::hypot(d.x, d.y);
    if (lengths < 1e-15f) return 0;
    // Rounding can push the cosine just past 1 or -1, where acos would return NaN.
    const float cosine = std::clamp((up.x * d.x + up.y * d.y) / lengths, -1.0f, 1.0f);
    const float degrees = std::acos(cosine) * 180.0f / kPi;
    // The sign of the cross product picks the side: left (-1, 0) gives 90, right (1, 0) gives -90,
    // and straight down gives 180.
    return up.x * d.y - up.y * d.x >= 0 ? degrees : -degrees;
}

void RotateToMoveDir::Awake() { _singleMove.reset(GetComponent<Basic::Behavior::SingleMove>()); }

void RotateToMoveDir::Start() {
    // Added to the rotation the object already has, and done once, so later direction changes do
    // not turn it.
    if (_singleMove) gameObject()->setRotation(gameObject()->rotation() + AngleFromUp(_singleMove->Direction()));
}

namespace Basic {

void RandomGenerator::Generator() {
    if (objs.empty()) return;
    // Inclusive of both ends; reversed bounds give the lower one, as the shared source does.
    const int count = maxCount < minCount ? minCount : engine::Random::Range(minCount, maxCount + 1);
    for (int i = 0; i < count; ++i) {
        const auto& prefab = objs[engine::Random::Range(0, static_cast<int>(objs.size()))];
        // An empty entry still uses up its turn, so the burst can be smaller than `count`.
        if (!prefab) continue;
        engine::GameObject* copy = engine::Instantiate(*prefab, gameObject()->position());
        auto* mover = copy->GetComponent<Behavior::SingleMoveSeconds>();
        if (!mover) continue;
        mover->speed = initSpeed;
        mover->duration = moveDuration;
        // The angle is in whole degrees from up, so 90 sends the copy left. It must be set before
        // Move, like the speed and duration.
        mover->SetDirection(Rotate({0, 1}, static_cast<float>(engine::Random::Range(minAngle, maxAngle))));
        mover->Move();
    }
}

}  // namespace Basic

namespace Basic {
// Writing the field stores the vector as it is; writing the property goes through SetDirection and
// normalises it.
MIMIC_REGISTER(DirectionMono) {
    type.field("_direction", &DirectionMono::_direction)
        .property("Direction", &DirectionMono::Direction, &DirectionMono::SetDirection);
}
MIMIC_REGISTER(RandomGenerator) {
    type.field("objs", &RandomGenerator::objs)
        .field("minCount", &RandomGenerator::minCount)
        .field("maxCount", &RandomGenerator::maxCount)
        .field("initSpeed", &RandomGenerator::initSpeed)
        .field("moveDuration", &RandomGenerator::moveDuration)
        .field("minAngle", &RandomGenerator::minAngle)
        .field("maxAngle", &RandomGenerator::maxAngle)
        .method("Generator", &RandomGenerator::Generator);
}
}  // namespace Basic
namespace Basic::Behavior {
MIMIC_REGISTER(SingleMove) {
    type.base<DirectionMono>()
        .field("copyDir", &SingleMove::copyDir)
        .field("copyX", &SingleMove::copyX)
        .field("copyY", &SingleMove::copyY)
        .field("speed", &SingleMove::speed);
}
MIMIC_REGISTER(SingleMoveToPlayer) { type.base<SingleMove>(); }
MIMIC_REGISTER(SingleMoveSeconds) {
    type.base<DirectionMono>()
        .field("speed", &SingleMoveSeconds::speed)
        .field("duration", &SingleMoveSeconds::duration)
        .method("Move", &SingleMoveSeconds::Move);
}
MIMIC_REGISTER(SingleFace) {
    type.base<DirectionMono>()
        .field("faceX", &SingleFace::faceX)
        .field("faceY", &SingleFace::faceY)
        .field("delay", &SingleFace::delay)
        .method("Face", &SingleFace::Face);
}
MIMIC_REGISTER(MoveToTarget) {
    type.field("targetLayer", &MoveToTarget::targetLayer)
        .field("checkRadius", &MoveToTarget::checkRadius)
        .field("speed", &MoveToTarget::speed)
        .field("alwaysMove", &MoveToTarget::alwaysMove);
}
MIMIC_REGISTER(FollowPlayer) {
    type.field("includeZ", &FollowPlayer::includeZ).field("isFollow", &FollowPlayer::isFollow);
}
}  // namespace Basic::Behavior
MIMIC_REGISTER(RotateToMoveDir) {}
