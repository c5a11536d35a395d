/*
 * Moves an object in physics steps, either between random nearby points or straight at a target it
 * has sensed. Start launches a routine that sets `_working` after the delay. Update then searches
 * until `_target` is filled, and FixedUpdate chooses homing or wandering by that same reference.
 */
#include "game/actors/skills/wait_to_layer_target.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/reflect/registry.h"

namespace {

constexpr float kNoiseReached = 0.1f;

// Toward the goal by at most `step` (a step of 0 or less stays put); z is 0.
engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec2 goal, float step) {
    const engine::Vec2 at{from.x, from.y};
    const engine::Vec2 d = goal - at;
    const float distance = d.length();
    // Landing on the goal avoids overshooting it, and the second test keeps a negative step from
    // dividing by a distance of 0. From (0, 0) to (3, 4) with step 1 the distance is 5 and the
    // result (0.6, 0.8).
    if (distance <= step || distance <= 0) return {goal.x, goal.y, 0};
    const engine::Vec2 next = at + d / distance * std::max(step, 0.0f);
    return {next.x, next.y, 0};
}

}  // namespace

void WaitToLayerTarget::Start() { StartRoutine(StartWorking()); }

engine::Routine WaitToLayerTarget::StartWorking() {
    co_await engine::WaitForSeconds{delay};
    _working = true;
}

void WaitToLayerTarget::Update() {
    if (!_working || _target) return;
    const engine::Vec3 p = gameObject()->position();
    if (engine::Collider2D* found = engine::Physics2D::OverlapCircle({p.x, p.y}, checkRadius, targetLayer))
        _target.reset(found->gameObject());
}

void WaitToLayerTarget::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    const engine::Vec3 p = gameObject()->position();
    if (engine::GameObject* target = _target.get()) {
        const engine::Vec3 t = target->position();
        gameObject()->setPosition(MoveTowards(p, {t.x, t.y}, speed * dt));
        return;
    }
    const engine::Vec2 at{p.x, p.y};
    // A goal of (0, 0) means that none is chosen yet. The next goal is taken around the present
    // position, so the wandering can drift away from where it began.
    if ((_noisePos.x == 0 && _noisePos.y == 0) || engine::Vec2::Distance(_noisePos, at) <= kNoiseReached)
        _noisePos = at + engine::Random::InsideUnitCircle() * noiseRadius;
    gameObject()->setPosition(MoveTowards(p, _noisePos, noiseFrequnce * dt));
}

MIMIC_REGISTER(WaitToLayerTarget) {
    type.field("delay", &WaitToLayerTarget::delay)
        .field("targetLayer", &WaitToLayerTarget::targetLayer)
        .field("checkRadius", &WaitToLayerTarget::checkRadius)
        .field("speed", &WaitToLayerTarget::speed)
        .field("noiseRadius", &WaitToLayerTarget::noiseRadius)
        .field("noiseFrequnce", &WaitToLayerTarget::noiseFrequnce);
}
