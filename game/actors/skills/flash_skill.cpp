#include "game/actors/skills/flash_skill.h"

#include <algorithm>
#include <cmath>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "game/actors/abstractr_actor.h"
#include "game/actors/combat/fake_height.h"
#include "game/actors/player.h"
#include "game/actors/skills/skill.h"
#include "game/presentation/effects/effect_manager.h"

namespace {

constexpr float kDefaultStep = 1.0f / 60.0f;
constexpr float kArrived = 0.1f;
constexpr float kDropVelocity = -100.0f;

// Ground distance only; a difference in z is ignored.
float Distance2(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Whether the actor's ground box (its box collider, a little smaller so that a touch is no overlap;
// a small square without one) at `at` lies in a wall.
bool InWall(const engine::Collider2D* collider, engine::Vec3 at, engine::LayerMask walls) {
    engine::Vec2 size{0.3f, 0.3f}, offset{0, 0};
    if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(collider)) {
        size = {box->size.x * 0.9f, box->size.y * 0.9f};
        offset = box->offset;
    }
    return engine::Physics2D::OverlapBox({at.x + offset.x, at.y + offset.y}, size, 0, walls) != nullptr;
}

void ShowAt(EffectEnum kind, engine::Vec3 at) {
    if (kind == EffectEnum::Null) return;
    if (EffectManager* effects = EffectManager::instance.get()) effects->ShowEffect(kind, at);
}

}  // namespace

// Teleport -----------------------------------------------------------------------------------

AbstractrActor* FlashToTargetSkill::FiringActor() const {
    // When the skill moves its own object there is no firing actor, so the state change in
    // FlashAction and DestoryActor both do nothing.
    if (selfSrc) return nullptr;
    FireSkillActorHolder* holder = _actorHolder.get();
    return holder ? holder->actor.get() : nullptr;
}

void FlashToTargetSkill::Setup() {
    if (selfSrc) {
        _moveSrcTarget.reset(gameObject());
    } else {
        _actorHolder.reset(GetComponent<FireSkillActorHolder>());
        AbstractrActor* actor = FiringActor();
        _moveSrcTarget.reset(actor ? actor->gameObject() : nullptr);
    }
    // The offset is added in place, so running Setup again shifts the point again: (4, 0) with
    // offset (1, 0) becomes (5, 0), then (6, 0). Flash calls Setup only while no mover is set.
    toPosition = toPosition + toPositionOffset;
}

void FlashToTargetSkill::Flash() {
    if (!_moveSrcTarget) Setup();
    // With no mover even after Setup, no routine starts and endTrigger does not fire.
    if (!_moveSrcTarget) return;
    if (preWarring) engine::Instantiate(*preWarring, toPosition);
    StartRoutine(FlashAction());
}

engine::Routine FlashToTargetSkill::FlashAction() {
    co_await engine::WaitForSeconds{warringSeconds};
    // References are read afresh after a wait because their objects may have gone meanwhile. This
    // effect marks the starting place, so it must come before the move.
    if (engine::GameObject* mover = _moveSrcTarget.get()) ShowAt(fireEffect, mover->position());
    co_await engine::WaitRoutine{StartRoutine(ToPositionWay())};
    ShowAt(endEffect, toPosition);
    if (waitEffectSeconds > 0) co_await engine::WaitForSeconds{waitEffectSeconds};
    // A fallen actor stays down.
    if (AbstractrActor* actor = FiringActor(); actor && !actor->IsDead()) actor->ChgState("Idle");
    // Fires even if the actor has died or gone, so whatever hangs on it still runs.
    endTrigger.Invoke();
}

engine::Routine FlashToTargetSkill::ToPositionWay() {
    co_await engine::NextFrame{};
    if (engine::GameObject* mover = _moveSrcTarget.get()) mover->setPosition(toPosition);
}

void FlashToTargetSkill::DestoryActor() {
    if (AbstractrActor* actor = FiringActor()) engine::Destroy(actor->gameObject());
}

void FlashToPlayerSkill::Setup() {
    FlashToTargetSkill::Setup();
    // The point is assigned, not added to, so the offset from the base Setup is not counted twice.
    // The hero's position is taken now and not followed later; without a hero the base point
    // stays.
    if (auto* hero = engine::GameObject::FindObjectOfType<StateMachine::Player>())
        toPosition = hero->gameObject()->position() + toPositionOffset;
}

// Jump ---------------------------------------------------------------------------------------

float JumpToPlayerSkill::CalcJumpTime(float vertical, float gravity, float dt) {
    // Written as a negation so that NaN is caught along with zero and negative steps.
    if (!(dt > 0)) dt = kDefaultStep;
    if (gravity == 0) {
        engine::Log::Error("JumpToPlayerSkill: a gravity of 0 never brings the jump down");
        return 0;
    }
    const float step = std::fabs(gravity) * dt;
    int steps = 0;
    // The cap ends the count where a step is too small to lower the speed any more.
    for (float speed = vertical; speed > 0 && steps < kMaxJumpSteps; speed -= step) ++steps;
    return static_cast<float>(steps) * dt;
}

float JumpToPlayerSkill::CalcJumpTime(float vertical, float gravity) {
    return CalcJumpTime(vertical, gravity, engine::Time::deltaTime());
}

void JumpToPlayerSkill::Setup() {
    FlashToPlayerSkill::Setup();
    _fakeHeightObject.reset();
    AbstractrActor* actor = FiringActor();
    auto* fake = actor ? actor->gameObject()->GetComponent<FakeHeightObject>() : nullptr;
    engine::GameObject* mover = _moveSrcTarget.get();
    if (!fake || !fake->Usable() || !mover) return;  // no arc: the move teleports
    if (!(fake->gravity < 0) || !(verticalVelocity > 0)) {
        engine::Log::Error("JumpToPlayerSkill on " + gameObject()->path() + " needs gravity below 0 (" +
                           std::to_string(fake->gravity) + ") and verticalVelocity above 0 (" +
                           std::to_string(verticalVelocity) + "); it teleports");
        return;
    }
    const float jumpTime = CalcJumpTime(verticalVelocity, fake->gravity);
    const engine::Vec3 d = toPosition - mover->position();
    const float length3 = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const engine::Vec2 dir = length3 <= 1e-5f ? engine::Vec2{0, 0} : engine::Vec2{d.x / length3, d.y / length3};
    _groundVelocity = jumpTime > 0 ? Distance2(mover->position(), toPosition) / jumpTime : 0;
    _setupFrom = mover->position();
    fake->Initialize({dir.x * _groundVelocity, dir.y * _groundVelocity}, verticalVelocity);
    fake->running = false;
    _fakeHeightObject.reset(fake);
}

engine::Routine JumpToPlayerSkill::ToPositionWay() {
    if (!_fakeHeightObject) {
        co_await engine::NextFrame{};
        if (engine::GameObject* mover = _moveSrcTarget.get()) mover->setPosition(toPosition);
        co_return;
    }
    engine::Ref<AbstractrActor> actor(FiringActor());
    if (!actor || actor->IsDead()) co_return;
    engine::GameObject* body = actor->gameObject();
    engine::Ref<engine::Collider2D> collider(body->GetComponent<engine::Collider2D>());
    engine::Ref<engine::GameObject> hitBox;
    for (const auto& child : body->children())
        if (child->name() == hitBoxName) {
            hitBox.reset(child.get());
            break;
        }
    FakeHeightObject* start = _fakeHeightObject.get();
    // Moved in the warning (a knock-back), it is aimed again from where it stands now: off the line
    // set up before it would never pass over the point, and would fly on twice as far.
    const engine::Vec3 from = body->position();
    if (const float toTop = CalcJumpTime(start->verticalVelocity, start->gravity);
        toTop > 0 && Distance2(from, _setupFrom) > kArrived)
        start->groundVelocity = {(toPosition.x - from.x) / toTop, (toPosition.y - from.y) / toTop};
    if (auto* rb = body->GetComponent<engine::Rigidbody2D>()) rb->setVelocity({0, 0});
    start->running = true;
    if (collider) collider->setEnabled(false);
    if (hitBox) hitBox->SetActive(false);
    engine::Vec3 open = body->position();
    for (;;) {
        FakeHeightObject* fake = _fakeHeightObject.get();
        if (!actor || !fake) co_return;  // gone: nothing left to land
        // With its collider off no wall stops the actor: where its ground box would enter one, it
        // goes back to the last open place and drops there.
        if (engine::GameObject* mover = _moveSrcTarget.get()) {
            if (InWall(collider.get(), mover->position(), wallLayer)) {
                mover->setPosition(open);
                if (auto* rb = mover->GetComponent<engine::Rigidbody2D>()) rb->setVelocity({0, 0});
                fake->Stick();
                if (!fake->isGrounded) fake->verticalVelocity = kDropVelocity;
            } else {
                open = mover->position();
            }
        }
        if (fake->isGrounded) {
            // The jump ends where it lands, wherever that is: the ground point stops there and the
            // fake height rests again until the next jump (a knock-back in the warning can carry the
            // actor off the line, and a sliding ground point would drag it into a wall for good).
            fake->Stick();
            fake->running = false;
            // A fallen actor keeps its colliders off.
            if (!actor->IsDead()) {
                if (engine::GameObject* h = hitBox.get()) h->SetActive(true);
                if (engine::Collider2D* c = collider.get()) c->setEnabled(true);
            }
            co_return;
        }
        // Over the point, or a step from it (a long jump's step is longer than the arrival
        // distance): there it drops.
        const float step = std::hypot(fake->groundVelocity.x, fake->groundVelocity.y) * engine::Time::deltaTime();
        if (engine::GameObject* mover = _moveSrcTarget.get();
            mover && Distance2(mover->position(), toPosition) <= std::max(kArrived, step * 0.5f)) {
            fake->groundVelocity = {0, 0};
            fake->verticalVelocity = kDropVelocity;
        }
        co_await engine::NextFrame{};
    }
}

// Registration -------------------------------------------------------------------------------

MIMIC_REGISTER(FlashToTargetSkill) {
    type.field("preWarring", &FlashToTargetSkill::preWarring)
        .field("warringSeconds", &FlashToTargetSkill::warringSeconds)
        .field("selfSrc", &FlashToTargetSkill::selfSrc)
        .field("toPosition", &FlashToTargetSkill::toPosition)
        .field("toPositionOffset", &FlashToTargetSkill::toPositionOffset)
        .field("fireEffect", &FlashToTargetSkill::fireEffect)
        .field("endEffect", &FlashToTargetSkill::endEffect)
        .field("endTrigger", &FlashToTargetSkill::endTrigger)
        .field("waitEffectSeconds", &FlashToTargetSkill::waitEffectSeconds)
        .method("Setup", &FlashToTargetSkill::Setup)
        .method("Flash", &FlashToTargetSkill::Flash)
        .method("DestoryActor", &FlashToTargetSkill::DestoryActor);
}
MIMIC_REGISTER(FlashToPlayerSkill) { type.base<FlashToTargetSkill>(); }
MIMIC_REGISTER(JumpToPlayerSkill) {
    type.base<FlashToPlayerSkill>()
        .field("verticalVelocity", &JumpToPlayerSkill::verticalVelocity)
        .field("hitBoxName", &JumpToPlayerSkill::hitBoxName)
        .field("wallLayer", &JumpToPlayerSkill::wallLayer);
}
