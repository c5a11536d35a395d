#pragma once
// Small behaviours of single objects and effect templates, each driven by its own game-time
// routines: the hero's dissolve, the arrival effect of a scene entered without a spawn point,
// the spreading blood stain, particles that freeze and fly to the hero, particles that freeze
// after a delay, and a sprite whose material changes while something of a layer touches it.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/routine.h"

class DissolveEffect : public engine::Component {
public:
    bool isDissolving = false;
    float speed = 1;
    float amount = 0;
    std::shared_ptr<engine::Material> effectMaterial;
    std::shared_ptr<engine::Material> oldMaterial;
    engine::Ref<engine::SpriteRenderer> sr;

    void Awake() override;
    // Rises toward 1 on the effect material. Each start ends a running fall first, so the two
    // never pull the amount in opposite directions.
    void StartEffect();
    // Falls toward 0, then gives the sprite back its own material; ends a running rise.
    void StopEffect();

private:
    engine::Routine Rise();
    engine::Routine Fall();
    void SetAmount();
    engine::RoutineHandle _rise, _fall;
};

class TeleportFinishEffect : public engine::Component {
public:
    float startDelay = 0.1f;
    float effectDelay = 1.0f;
    float freezeDuration = 2.0f;

    void Start() override;

private:
    engine::Routine Run();
};

class SpreadBloodController : public engine::Component {
public:
    float spreadSpeed = 1;
    bool startRun = true;
    float aliveSeconds = 20.0f;
    std::shared_ptr<engine::Material> _material;
    engine::Ref<engine::SpriteRenderer> _sr;

    void Awake() override;
    void Start() override;
    void Spread();

private:
    engine::Routine SpreadRoutine();
};

class ParticleMove : public engine::Component {
public:
    float startFreezeTime = 0;
    float freezeDuration = 0;
    float waitForMove = 0;
    float moveSpeed = 0;
    bool canMove = false;
    engine::Ref<engine::ParticleSystem> particle;
    std::vector<engine::Particle> particles;
    engine::Ref<engine::GameObject> _playerTrans;
    engine::Vec3 _targetPosition{};

    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void Prepare();
    engine::Routine MoveAfterWait();
    engine::Routine FreezeForAWhile();
};

class ParticleDelayPause : public engine::Component {
public:
    float delaySeconds = 0;
    engine::Ref<engine::ParticleSystem> _particleSystem;

    void Awake() override;
    void Start() override;
    void Pause();
};

class ChangeMaterial : public engine::Component {
public:
    engine::LayerMask targetLayer;
    std::shared_ptr<engine::Material> newMaterial;
    std::shared_ptr<engine::Material> oldMaterial;
    engine::Ref<engine::SpriteRenderer> sr;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};
