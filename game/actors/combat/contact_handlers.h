#pragma once
// The damage road: handlers beside a TouchTrigger that act on each collider it reports (damage
// with the hero's critical and life-steal rolls, knock-back, a sound by layer, an effect, the
// object's own end), the knock-back receiver, the hero's death handler, breakables and the heal
// entry for event lists.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflect/event_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine/routine.h"
#include "game/actors/combat/touch_trigger.h"
#include "game/presentation/effects/effect_enum.h"

class AbstractrActor;
namespace Basic {
class RandomGenerator;
}
namespace Core {
class Movement;
}

namespace Combat {

class DieTrigger;

class TouchTargetMono : public engine::Component {
public:
    engine::Ref<TouchTrigger> _touchTrigger;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void HandleTouch(engine::Collider2D* collider) = 0;

private:
    int _listener = 0;
};

class DamageHandler : public TouchTargetMono {
public:
    int damage = 1;
    int vertigoValue = 1;
    bool isCriticalHit = false;
    engine::Ref<AbstractrActor> damageFrom;

    void HandleTouch(engine::Collider2D* collider) override;

private:
    void PlayerHandler();
};

class KnockBackHandler : public TouchTargetMono {
public:
    float power = 0;
    float duration = 0;

    void HandleTouch(engine::Collider2D* collider) override;
};

// One entry of an AudioHandler's clips: the first entry whose mask holds the touched layer wins.
struct LayerClip {
    engine::LayerMask mask;
    std::shared_ptr<engine::AudioClip> clip;
};

class AudioHandler : public TouchTargetMono {
public:
    std::vector<LayerClip> audioClips;
    std::shared_ptr<engine::AudioClip> hitMeetAudioClip;

    void HandleTouch(engine::Collider2D* collider) override;
    void PlayAudio(std::shared_ptr<engine::AudioClip> clip);
};

class EffectHandler : public TouchTargetMono {
public:
    EffectEnum effect = EffectEnum::Attack;

    void HandleTouch(engine::Collider2D* collider) override;
};

class DestroyHandler : public TouchTargetMono {
public:
    void HandleTouch(engine::Collider2D* collider) override;
};

class KnockBackReciver : public engine::Component {
public:
    float _durationTime = 0;
    bool _isPusing = false;
    engine::Vec2 _velocity{0, 0};
    engine::Ref<engine::Rigidbody2D> _rb;
    engine::Ref<Core::Movement> _movement;

    // A push of duration 0 or less gives the impulse only: no movement lock.
    void PushMe(engine::Vec3 source, float power, float durationTime);
    engine::Vec2 GetPushVelocity() const { return _velocity; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void MoveSwitch(bool canMove);
    void Reset();
};

class PlayerDieHandler : public engine::Component {
public:
    std::string backScene;
    engine::Ref<DieTrigger> _dieTrigger;

    void Start() override;
    void Die();

private:
    engine::Routine BackToScene();
    bool _dying = false;
};

}  // namespace Combat

// Takes the run cache's damage bonus and its critical roll when first started, unless a hero's
// skill already made the hero its attacker at the spawn (then every hit rolls anew).
class CalcPlayCacheDamgeHandler : public Combat::DamageHandler {
public:
    void Start() override;
};

// A breakable: an object tagged targetTag touching it hides it, may throw its generator's items
// and destroys it delayDestroySeconds later. It breaks once.
class HitBoom : public engine::Component {
public:
    float delayDestroySeconds = 20;
    engine::Ref<engine::GameObject> lightHolder;
    std::shared_ptr<engine::AudioClip> hitAudio;
    std::string targetTag = "Skill";
    int showPrefabPercent = 0;
    engine::EventList trigger;
    engine::Ref<Basic::RandomGenerator> _randomGenerator;
    engine::Ref<engine::GameObject> hitEffect;
    engine::Ref<engine::SpriteRenderer> sr;
    engine::Ref<engine::Collider2D> coll;
    engine::Ref<engine::AudioSource> audioSource;

    bool broken() const { return _broken; }

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    engine::Routine Break();
    bool _broken = false;
};

class RecoverState : public engine::Component {
public:
    void RecoverHP(int hp);
};
