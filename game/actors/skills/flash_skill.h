#pragma once
// Flash moves of a skill copy: a warning marker at a target point, a wait, then the mover (the
// firing actor, or the copy itself with `selfSrc`) reaches the point: by a teleport
// (FlashToTargetSkill, FlashToPlayerSkill aiming at the hero's position at set-up) or by a jump arc
// that is over the point at its top and then drops (JumpToPlayerSkill, on the actor's
// FakeHeightObject, collider and "HitBox" child off in the air; aimed again at take-off when the
// actor was moved in the warning, and never carried into a wall, which nothing else stops with its collider off).
// Then an end effect, a wait, the actor back to "Idle" and `endTrigger`. `Flash()` is the entry
// point, called by data wiring.
// The copy must outlive the whole flash, or its actor stays in the state the skill left it in.
#include <memory>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/physics/layer_mask.h"
#include "engine/reflect/event_list.h"
#include "engine/routine/routine.h"
#include "game/presentation/effects/effect_enum.h"

class AbstractrActor;
class FakeHeightObject;
class FireSkillActorHolder;

class FlashToTargetSkill : public engine::Component {
public:
    std::shared_ptr<engine::Template> preWarring;
    float warringSeconds = 0;
    bool selfSrc = false;
    engine::Vec3 toPosition{0, 0, 0};
    engine::Vec3 toPositionOffset{0, 0, 0};
    EffectEnum fireEffect = EffectEnum::Null;
    EffectEnum endEffect = EffectEnum::Null;
    engine::EventList endTrigger;
    float waitEffectSeconds = 0;
    engine::Ref<engine::GameObject> _moveSrcTarget;
    engine::Ref<FireSkillActorHolder> _actorHolder;

    // Finds the mover and fixes the target point (toPosition + toPositionOffset).
    virtual void Setup();
    // Set-up when no mover is known yet, a marker at the target point, then the flash routine.
    // Without a mover it does nothing; without `preWarring` the flash runs with no marker.
    virtual void Flash();
    // Destroys the firing actor's object when there is one.
    void DestoryActor();

protected:
    virtual engine::Routine FlashAction();
    // Teleport one frame later.
    virtual engine::Routine ToPositionWay();
    // The firing actor while it exists; none with `selfSrc` or without a holder.
    AbstractrActor* FiringActor() const;
};

class FlashToPlayerSkill : public FlashToTargetSkill {
public:
    // The base set-up, then the hero's position (at this moment) + toPositionOffset when there is a hero.
    void Setup() override;
};

class JumpToPlayerSkill : public FlashToPlayerSkill {
public:
    float verticalVelocity = 10;
    std::string hitBoxName = "HitBox";
    // What stops the jump (the Wall layer): the actor's ground box never enters it in the air. It
    // goes over pillars and crates, and lands on the hero's point, which is open floor.
    engine::LayerMask wallLayer{1 << 10};
    engine::Ref<FakeHeightObject> _fakeHeightObject;
    float _groundVelocity = 1;

    // Time to the top of an arc that starts at `verticalVelocity` under `gravity`, in whole steps of
    // `dt` (a dt of 0 or less counts as 1/60 s; the count is capped). 0 when `verticalVelocity` is
    // not above 0; 0 with an error line when gravity is 0.
    static float CalcJumpTime(float verticalVelocity, float gravity, float dt);
    // The same with the current frame's time step.
    static float CalcJumpTime(float verticalVelocity, float gravity);
    static constexpr int kMaxJumpSteps = 1 << 20;

    // The hero-aimed set-up, then the arc on the actor's FakeHeightObject, held frozen until the
    // move. An actor without a usable FakeHeightObject, or an arc that cannot land (gravity not
    // below 0, `verticalVelocity` not above 0), teleports instead (the latter with an error line).
    void Setup() override;
    // The jump will teleport instead.
    bool Teleports() const { return !_fakeHeightObject; }

protected:
    engine::Routine ToPositionWay() override;

private:
    engine::Vec3 _setupFrom{0, 0, 0};  // where the arc was set up from
};
