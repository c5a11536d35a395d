/*
 * Simulates thrown pieces that seem to fly above a flat ground, and spawns bursts of them.
 * DispenseDebris picks a throw direction, instantiates the pieces and hands each FakeHeightObject
 * its speeds through Initialize; from then on Update moves the root along the ground, moves the
 * body up and down and scales the shadow. A landing is the body dropping below the root, which
 * fires the event; a listener may answer with Bounce for another hop or Stick to end the slide.
 */
#include "game/actors/combat/fake_height.h"

#include <cmath>
#include <string>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_builder.h"
#include "game/actors/combat/contact_handlers.h"

namespace {
constexpr float kPi = 3.14159265358979f;

// Uniform real in [first, second]; a reversed range gives its first value.
float RangeOf(engine::Vec2 r) { return r.y < r.x ? r.x : engine::Random::Range(r.x, r.y); }
// Whole number from first (included) to second (excluded); equal or reversed ends give the first.
int RangeOf(engine::Vec2i r) { return r.y <= r.x ? r.x : engine::Random::Range(r.x, r.y); }

// Unit vector, or zero for a length of 1e-5 or less, which avoids dividing by almost nothing. (3,
// 4) gives (0.6, 0.8).
engine::Vec2 Normalised(engine::Vec2 v) {
    const float length = std::hypot(v.x, v.y);
    return length <= 1e-5f ? engine::Vec2{0, 0} : engine::Vec2{v.x / length, v.y / length};
}
}  // namespace

// Fake height --------------------------------------------------------------------------------

void FakeHeightObject::Awake() {
    if (!trnsObject) trnsObject.reset(gameObject());
    if (!trnsBody || !trnsShadow) {
        engine::Log::Error("FakeHeightObject on " + gameObject()->path() + " needs trnsBody and trnsShadow; it does not run");
        // Both flags are cleared because `running` is a registered field and may be set again;
        // `_usable` still keeps Update out.
        _usable = false;
        running = false;
        return;
    }
    initShadowScale = trnsShadow->localScale();
}

// Also clears isGrounded, so a piece that has landed can be thrown again. The body is not moved:
// the flight starts from its present height.
void FakeHeightObject::Initialize(engine::Vec2 ground, float vertical) {
    isGrounded = false;
    groundVelocity = ground;
    verticalVelocity = vertical;
    lastIntialVerticalVelocity = vertical;
}

void FakeHeightObject::Stick() { groundVelocity = {0, 0}; }

// Works from the stored take-off speed, since verticalVelocity is negative at landing. The stored
// speed is divided too, so hops keep shrinking: a launch at 8 with a factor of 2 gives 4, then 2.
void FakeHeightObject::Bounce(float divisionFactor) {
    if (divisionFactor == 0) {
        engine::Log::Error("FakeHeightObject.Bounce on " + gameObject()->path() + ": a factor of 0 is ignored");
        return;
    }
    lastIntialVerticalVelocity /= divisionFactor;
    verticalVelocity = lastIntialVerticalVelocity;
    isGrounded = false;
}

void FakeHeightObject::SlowDownGroundVelocity(float divisionFactor) {
    if (divisionFactor == 0) {
        engine::Log::Error("FakeHeightObject.SlowDownGroundVelocity on " + gameObject()->path() +
                           ": a factor of 0 is ignored");
        return;
    }
    groundVelocity = {groundVelocity.x / divisionFactor, groundVelocity.y / divisionFactor};
}

void FakeHeightObject::Destroy(float timeToDestruction) { engine::Destroy(gameObject(), timeToDestruction); }

// Only fires the listeners; isGrounded is left alone, so a call from elsewhere does not land the
// piece.
void FakeHeightObject::GroundHit() { onGroundHitEvent.Invoke(); }

void FakeHeightObject::Update() {
    if (!running || !_usable || !trnsObject || !trnsBody || !trnsShadow) return;
    const float dt = engine::Time::deltaTime();
    engine::GameObject* root = trnsObject.get();
    engine::GameObject* body = trnsBody.get();
    engine::GameObject* shadow = trnsShadow.get();
    if (!isGrounded) {
        // Speed changes before height: at speed 5, gravity -10 and a step of 0.1 s, the speed
        // becomes 4 and the body rises 0.4.
        verticalVelocity += gravity * dt;
        engine::Vec3 b = body->position();
        b.y += verticalVelocity * dt;
        body->setPosition(b);
    }
    engine::Vec3 g = root->position();
    // Runs on the ground as well, so a landed piece slides on until Stick or a slowdown.
    root->setPosition({g.x + groundVelocity.x * dt, g.y + groundVelocity.y * dt, g.z});

    // Tested after both moves, so the two heights belong to the same frame. The strict comparison
    // keeps a body that is level with its root in flight. Snapping and setting isGrounded come
    // before the event, because a Bounce by a listener must have the last word.
    if (!isGrounded && body->position().y < root->position().y) {
        body->setPosition(root->position());
        isGrounded = true;
        GroundHit();
    }

    // Read again on purpose: a listener that bounced the piece has cleared the flag, and the
    // shadow is then scaled as in flight.
    if (isGrounded) {
        shadow->setLocalScale(initShadowScale);
        return;
    }
    engine::Vec3 s = shadow->localScale();
    // The shadow loses 1 unit of scale per second while rising and regains it while falling, with
    // x deciding the limits. From a scale of 1 it reaches its floor of 0.5 after half a second.
    if (verticalVelocity > 0) {
        s = {s.x - dt, s.y - dt, s.z - dt};
        if (s.x < initShadowScale.x / 2) s = initShadowScale * 0.5f;
    } else {
        s = {s.x + dt, s.y + dt, s.z + dt};
        if (s.x >= initShadowScale.x) s = initShadowScale;
    }
    shadow->setLocalScale(s);
}

// Debris -------------------------------------------------------------------------------------

void DebrisDispenser::Start() {
    // Without this the first Update would measure a move from (0, 0).
    const engine::Vec3 p = gameObject()->position();
    lastPosition = {p.x, p.y};
}

void DebrisDispenser::Update() {
    if (useKnockBackDir) return;
    const engine::Vec3 p = gameObject()->position();
    // The move since the last LateUpdate, as a unit vector; an object that stood still gives zero,
    // which DispenseDebris turns into angle 0.
    moveDirection = Normalised({p.x - lastPosition.x, p.y - lastPosition.y});
}

void DebrisDispenser::LateUpdate() {
    const engine::Vec3 p = gameObject()->position();
    lastPosition = {p.x, p.y};
}

void DebrisDispenser::DispenseDebris() {
    if (useKnockBackDir) {
        // Without a receiver there is no push: the throw goes toward +x.
        engine::Vec2 push{0, 0};
        if (auto* receiver = GetComponent<Combat::KnockBackReciver>()) push = receiver->GetPushVelocity();
        const engine::Vec2 n = Normalised(push);
        // Only the side of the push counts: the throw goes to 0 or 180 degrees, and a purely
        // vertical push gives zero.
        moveDirection = std::fabs(n.x) <= 1e-5f ? engine::Vec2{0, 0} : engine::Vec2{n.x, 0};
    }
    // The upper end is excluded: {3, 6} gives 3 to 5 pieces. A count of 0 still leaves the mark.
    const int count = RangeOf(debrisAmountRange);
    const engine::Vec3 at = gameObject()->position();
    if (debrisMark) {
        if (engine::GameObject* mark = engine::Instantiate(*debrisMark, at, static_cast<float>(RangeOf(rotation)))) {
            if (auto* sr = mark->GetComponentInChildren<engine::SpriteRenderer>()) sr->color = debrisMarkColor;
            const float size = RangeOf(debrisMarkSizeRange);
            mark->setLocalScale({size, size, size});
        }
    }
    // The random index below needs at least one entry.
    if (debrisParticle.empty()) return;
    const float baseAngle =
        (moveDirection.x == 0 && moveDirection.y == 0) ? 0.0f : std::atan2(moveDirection.y, moveDirection.x) * 180.0f / kPi;
    // Half the spread on each side, in whole degrees: 45 gives 22, so offsets run from -22 to 21.
    // A spread of 0 throws every piece straight along baseAngle.
    const int half = std::abs(debrisDispenseDegrees) / 2;
    for (int i = 0; i < count; ++i) {
        const float turn = static_cast<float>(RangeOf(rotation));
        const auto& prefab = debrisParticle[engine::Random::Range(0, static_cast<int>(debrisParticle.size()))];
        if (!prefab) continue;
        engine::GameObject* piece = engine::Instantiate(*prefab, at, turn);
        if (!piece) continue;
        const float size = RangeOf(debrisParticleSizeRange);
        piece->setLocalScale({size, size, size});
        auto* height = piece->GetComponent<FakeHeightObject>();
        // The tint goes to the raised body when there is one, so the search does not start at the
        // root, where it could meet the shadow's sprite.
        engine::GameObject* body = height && height->trnsBody ? height->trnsBody.get() : piece;
        if (auto* sr = body->GetComponentInChildren<engine::SpriteRenderer>()) sr->color = debrisParticleColor;
        // With baseAngle 90 and an offset of -20 the piece leaves at 70 degrees, a direction of
        // about (0.34, 0.94); a ground speed of 2 makes that (0.68, 1.88).
        const float angle = (baseAngle + static_cast<float>(RangeOf(engine::Vec2i{-half, half}))) * kPi / 180.0f;
        debrisDirection = {std::cos(angle), std::sin(angle)};
        const float ground = RangeOf(debrisGroundVelocityRange);
        const float vertical = RangeOf(debrisVerticalVelocityRange);
        if (height) height->Initialize({debrisDirection.x * ground, debrisDirection.y * ground}, vertical);
    }
}

MIMIC_REGISTER(FakeHeightObject) {
    type.field("onGroundHitEvent", &FakeHeightObject::onGroundHitEvent)
        .field("trnsObject", &FakeHeightObject::trnsObject)
        .field("trnsBody", &FakeHeightObject::trnsBody)
        .field("trnsShadow", &FakeHeightObject::trnsShadow)
        .field("gravity", &FakeHeightObject::gravity)
        .field("groundVelocity", &FakeHeightObject::groundVelocity)
        .field("verticalVelocity", &FakeHeightObject::verticalVelocity)
        .field("isGrounded", &FakeHeightObject::isGrounded)
        .field("running", &FakeHeightObject::running)
        .method("Stick", &FakeHeightObject::Stick)
        .method("Bounce", &FakeHeightObject::Bounce)
        .method("SlowDownGroundVelocity", &FakeHeightObject::SlowDownGroundVelocity)
        .method("Destroy", &FakeHeightObject::Destroy)
        .method("GroundHit", &FakeHeightObject::GroundHit);
}
MIMIC_REGISTER(DebrisDispenser) {
    type.field("debrisParticle", &DebrisDispenser::debrisParticle)
        .field("debrisMark", &DebrisDispenser::debrisMark)
        .field("debrisParticleColor", &DebrisDispenser::debrisParticleColor)
        .field("debrisMarkColor", &DebrisDispenser::debrisMarkColor)
        .field("debrisGroundVelocityRange", &DebrisDispenser::debrisGroundVelocityRange)
        .field("debrisVerticalVelocityRange", &DebrisDispenser::debrisVerticalVelocityRange)
        .field("debrisParticleSizeRange", &DebrisDispenser::debrisParticleSizeRange)
        .field("debrisMarkSizeRange", &DebrisDispenser::debrisMarkSizeRange)
        .field("debrisAmountRange", &DebrisDispenser::debrisAmountRange)
        .field("rotation", &DebrisDispenser::rotation)
        .field("debrisDispenseDegrees", &DebrisDispenser::debrisDispenseDegrees)
        .field("useKnockBackDir", &DebrisDispenser::useKnockBackDir)
        .method("DispenseDebris", &DebrisDispenser::DispenseDebris);
}
