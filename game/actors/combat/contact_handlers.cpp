/*
 * Turns contacts reported by a TouchTrigger into game effects. A TouchTargetMono subscribes while
 * it is enabled, and the trigger's call arrives in the subclass's HandleTouch with one collider.
 * Damage goes to an IDamage on the touched side, while a push goes to a KnockBackReciver, which
 * counts down its own movement lock in FixedUpdate. Critical, life-steal and bonus values come
 * from the shared PlayCacheManage cache, which the hero's death clears once the next scene has
 * been asked for. The registrations at the end expose fields and methods by name.
 */
#include "game/actors/combat/contact_handlers.h"

#include <cmath>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_manager.h"
#include "game/actors/abstractr_actor.h"
#include "game/actors/actor.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/core/movement.h"
#include "game/actors/core/state_data_holder.h"
#include "game/actors/die_trigger.h"
#include "game/actors/player.h"
#include "game/actors/skills/simple_movers.h"
#include "game/framework/rate_util.h"
#include "game/presentation/audio/audio_manager.h"
#include "game/presentation/effects/effect_manager.h"

namespace {

// Takes null so that a caller can pass a parent without testing it first. Components already being
// destroyed are skipped, and the first remaining one that implements IDamage wins.
Combat::IDamage* DamageOn(engine::GameObject* o) {
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (!c->isDestroying())
            if (auto* d = dynamic_cast<Combat::IDamage*>(c.get())) return d;
    return nullptr;
}

// Does nothing without an EffectManager, so damage and healing do not depend on one being present.
void PopNumber(engine::Vec3 at, int value, PopupTextType type) {
    if (EffectManager* effects = EffectManager::instance.get()) effects->CreateDamagePopText(at, value, type);
}

void ShowEffectAt(EffectEnum kind, engine::Vec3 at) {
    if (EffectManager* effects = EffectManager::instance.get()) effects->ShowEffect(kind, at);
}

}  // namespace

namespace Combat {

// Contact handlers ---------------------------------------------------------------------------

void TouchTargetMono::Awake() { _touchTrigger.reset(GetComponent<TouchTrigger>()); }

// A nonzero _listener means already subscribed, so a repeated enable cannot make one contact count
// twice. The callback goes through a Ref and tests it, because the trigger may hold the callback
// longer than this handler exists.
void TouchTargetMono::OnEnable() {
    TouchTrigger* trigger = _touchTrigger.get();
    if (!trigger || _listener) return;
    engine::Ref<TouchTargetMono> self(this);
    _listener = trigger->OnDetectedCollider2D.AddListener([self](engine::Collider2D* collider) {
        if (TouchTargetMono* handler = self.get()) handler->HandleTouch(collider);
    });
}

// The id is cleared even when the trigger is gone; otherwise the guard in OnEnable would block the
// next subscription.
void TouchTargetMono::OnDisable() {
    if (TouchTrigger* trigger = _touchTrigger.get(); trigger && _listener)
        trigger->OnDetectedCollider2D.RemoveListener(_listener);
    _listener = 0;
}

// Needs a live damageFrom, which HandleTouch has checked. The critical flag is overwritten on each
// call, so one hit's result does not leak into the next. Rates are percentages: a draw of 12
// passes a rate of 15, and a rate of 0 never passes. The heal is a flat 1 HP, whatever the damage.
void DamageHandler::PlayerHandler() {
    auto& cache = GameData::Cache::PlayCacheManage::Cache();
    isCriticalHit = engine::Random::Range(0, 100) < cache.criticalRate;
    if (engine::Random::Range(0, 100) < cache.recoverHpRate) {
        AbstractrActor* attacker = damageFrom.get();
        GameData::Cache::PlayCacheManage::AddHP(attacker->DataHolder(), 1);
        const engine::Vec3 at = attacker->gameObject()->position();
        ShowEffectAt(EffectEnum::ItemHPEffect, at);
        PopNumber(at, 1, PopupTextType::RecoverHP);
    }
}

void DamageHandler::HandleTouch(engine::Collider2D* collider) {
    if (!collider || !collider->gameObject()) return;
    engine::GameObject* touched = collider->gameObject();
    IDamage* target = DamageOn(touched);
    // The damageable part may sit one level above the collider that was touched; ancestors further
    // up are not searched.
    if (!target) target = DamageOn(touched->parent());
    if (!target) return;
    // Comes after the target search, so touching something that cannot be damaged neither rolls
    // nor heals. For other attackers isCriticalHit keeps the value it got from data or from
    // CalcPlayCacheDamgeHandler::Start.
    if (AbstractrActor* from = damageFrom.get(); from && from->CompareTag("Player")) PlayerHandler();
    int amount = damage;
    // criticalDamage is the extra percentage on top of the base, in whole numbers: damage 5 with
    // criticalDamage 50 adds 250 / 100 = 2, making 7.
    if (isCriticalHit) amount += damage * GameData::Cache::PlayCacheManage::Cache().criticalDamage / 100;
    target->Damage(damageFrom.get(), amount, vertigoValue);
    const engine::Vec3 at = touched->position();
    const float dx = engine::Random::Range(0.1f, 0.5f);
    const float dy = engine::Random::Range(0.1f, 0.5f);
    PopNumber({at.x + dx, at.y + dy, at.z}, amount, isCriticalHit ? PopupTextType::CriticalHit : PopupTextType::Normal);
    if (AudioManager* audio = AudioManager::instance.get())
        if (auto* source = touched->GetComponentInParent<engine::AudioSource>())
            AudioManager::play(source, audio->damageClip);
}

void KnockBackHandler::HandleTouch(engine::Collider2D* collider) {
    if (!collider || !collider->gameObject()) return;
    // Only the touched object itself is asked for a receiver, not its parent as with damage. The
    // push points away from this handler's object.
    if (auto* receiver = collider->gameObject()->GetComponent<KnockBackReciver>())
        receiver->PushMe(gameObject()->position(), power, duration);
}

void AudioHandler::HandleTouch(engine::Collider2D* collider) {
    if (audioClips.empty() || !collider || !collider->gameObject()) return;
    // The fallback for a layer that no entry covers. A matching entry replaces it even when that
    // entry's clip is null.
    std::shared_ptr<engine::AudioClip> clip = hitMeetAudioClip;
    const int layer = collider->gameObject()->layer();
    for (const LayerClip& entry : audioClips)
        if (entry.mask.Contains(layer)) {
            clip = entry.clip;
            break;
        }
    PlayAudio(clip);
}

void AudioHandler::PlayAudio(std::shared_ptr<engine::AudioClip> clip) { AudioManager::playSkill(clip); }

void EffectHandler::HandleTouch(engine::Collider2D* collider) {
    if (!collider) return;
    const engine::Vec3 own = gameObject()->position();
    // Puts the effect on the touched collider at the point nearest this object, rather than at
    // either object's centre.
    const engine::Vec2 p = collider->ClosestPoint({own.x, own.y});
    ShowEffectAt(effect, {p.x, p.y, 0});
}

// The collider is not looked at: any reported contact ends this object.
void DestroyHandler::HandleTouch(engine::Collider2D*) { engine::Destroy(gameObject()); }

// Knock-back ---------------------------------------------------------------------------------

void KnockBackReciver::Awake() { _rb.reset(GetComponent<engine::Rigidbody2D>()); }

void KnockBackReciver::Start() {
    // Without an Actor _movement stays empty and MoveSwitch does nothing; pushes still act on the
    // body.
    if (auto* actor = GetComponent<Actor>()) _movement.reset(actor->Movement());
}

void KnockBackReciver::PushMe(engine::Vec3 source, float power, float durationTime) {
    engine::Rigidbody2D* rb = _rb.get();
    if (!rb) return;
    // A new timed push replaces the remaining time instead of adding to it: 0.5 s arriving with
    // 0.2 s left gives 0.5 s. An impulse-only push during a lock leaves the running countdown
    // alone.
    if (durationTime > 0) {
        MoveSwitch(false);
        _durationTime = durationTime;
        _isPusing = true;
    }
    // Clears the old motion first, so that repeated pushes do not pile up and power alone sets the
    // strength.
    rb->setVelocity({0, 0});
    const engine::Vec3 d = gameObject()->position() - source;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // An offset of (3, 4, 0) has length 5, so power 10 gives an impulse of (6, 8). When source and
    // receiver coincide there is no direction to use; the zero vector avoids dividing by zero, and
    // the body is merely stopped.
    const engine::Vec2 direction = length <= 0.00001f ? engine::Vec2{0, 0} : engine::Vec2{d.x / length, d.y / length};
    _velocity = {direction.x * power, direction.y * power};
    rb->AddImpulse(_velocity);
}

void KnockBackReciver::FixedUpdate() {
    if (!_isPusing || _durationTime <= 0) return;
    _durationTime -= engine::Time::fixedDeltaTime();
    if (_durationTime <= 0) Reset();
}

void KnockBackReciver::MoveSwitch(bool canMove) {
    if (Core::Movement* movement = _movement.get()) movement->CanMove(canMove);
}

void KnockBackReciver::Reset() {
    _isPusing = false;
    // Stops the leftover slide before movement is handed back.
    if (engine::Rigidbody2D* rb = _rb.get()) rb->setVelocity({0, 0});
    MoveSwitch(true);
}

// The hero's death ---------------------------------------------------------------------------

void PlayerDieHandler::Start() {
    _dieTrigger.reset(GetComponent<DieTrigger>());
    // Without a DieTrigger the handler stays idle unless Die is called directly, for which it is
    // also registered by name.
    if (!_dieTrigger) return;
    engine::Ref<PlayerDieHandler> self(this);
    _dieTrigger->OnHappen.AddListener([self] {
        if (PlayerDieHandler* handler = self.get()) handler->Die();
    });
}

void PlayerDieHandler::Die() {
    if (_dying) return;  // one scene change per death, however often the hook fires
    _dying = true;
    StartRoutine(BackToScene());
}

engine::Routine PlayerDieHandler::BackToScene() {
    co_await engine::WaitForSeconds{3.0f};
    // The run cache keeps its values through the whole wait and is cleared only after the load
    // call.
    engine::SceneManager::LoadScene(backScene);
    GameData::Cache::PlayCacheManage::ClearCache();
}

}  // namespace Combat

void CalcPlayCacheDamgeHandler::Start() {
    // A hero's skill copy already carries the bonus and rolls before each hit.
    if (AbstractrActor* from = damageFrom.get(); from && from->CompareTag("Player")) return;
    auto& cache = GameData::Cache::PlayCacheManage::Cache();
    // Added once to this instance's own damage. The critical roll below is also made once, and
    // since HandleTouch rolls again only for a hero, its result holds for every hit of this
    // object. A failed roll leaves a flag set by data as it was.
    damage += cache.damage;
    if (Util::RateUtil::ShouldAction(static_cast<float>(cache.criticalRate))) isCriticalHit = true;
}

// Breakables ---------------------------------------------------------------------------------

void HitBoom::Start() {
    audioSource.reset(gameObject()->AddComponent<engine::AudioSource>());
    audioSource->volume = 0.3f;
    sr.reset(GetComponent<engine::SpriteRenderer>());
    coll.reset(GetComponent<engine::Collider2D>());
    _randomGenerator.reset(GetComponent<Basic::RandomGenerator>());
    hitEffect.reset(gameObject()->Find("HitEffect"));
    if (hitEffect) hitEffect->SetActive(false);
}

void HitBoom::OnTriggerEnter2D(engine::Collider2D* other) {
    if (_broken || !other || !other->gameObject() || !other->gameObject()->CompareTag(targetTag)) return;
    // Set before the event list runs, so a contact caused by one of its actions cannot break the
    // object again.
    _broken = true;
    // Only the sprite, collider and light go now. The object itself must stay, because it carries
    // the audio source and the routine that destroys it later.
    if (sr) sr->setEnabled(false);
    if (coll) coll->setEnabled(false);
    if (lightHolder) lightHolder->SetActive(false);
    trigger.Invoke();
    StartRoutine(Break());
    if (hitEffect) {
        hitEffect->SetActive(true);
        if (hitAudio) AudioManager::play(audioSource.get(), hitAudio);
    }
}

engine::Routine HitBoom::Break() {
    // Rolled before the wait, so items appear at the break and not at the later removal. A
    // showPrefabPercent of 0 never throws any.
    if (Basic::RandomGenerator* generator = _randomGenerator.get();
        generator && engine::Random::Range(0, 100) < showPrefabPercent)
        generator->Generator();
    co_await engine::WaitForSeconds{delayDestroySeconds};
    engine::Destroy(gameObject());
}

void RecoverState::RecoverHP(int hp) {
    auto* player = engine::GameObject::FindObjectOfType<StateMachine::Player>();
    if (!player) return;
    GameData::Cache::PlayCacheManage::AddHP(player->DataHolder(), hp);
    const engine::Vec3 at = player->gameObject()->position();
    ShowEffectAt(EffectEnum::ItemHPEffect, at);
    // Shows the amount asked for, not a result read back from AddHP.
    PopNumber(at, hp, PopupTextType::RecoverHP);
    if (AudioManager* audio = AudioManager::instance.get()) AudioManager::playSomeItem(audio->switchImitate);
}

// Registration -------------------------------------------------------------------------------

namespace engine {
// Must stand ahead of AudioHandler's registration, since a specialisation has to be declared
// before its first use.
template <> struct FieldIO<Combat::LayerClip> {
    static void Read(Combat::LayerClip& f, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("a layer clip is an object with \"mask\" and \"clip\"");
            return;
        }
        // The path is extended for each nested read, so that an error there names the exact key,
        // and is put back afterwards for the caller. A missing mask reads as 0 and a missing clip
        // as null.
        std::string at = ctx.path;
        ctx.path = at + "/mask";
        FieldIO<LayerMask>::Read(f.mask, j.value("mask", Json(0)), ctx);
        ctx.path = at + "/clip";
        FieldIO<std::shared_ptr<AudioClip>>::Read(f.clip, j.value("clip", Json()), ctx);
        ctx.path = at;
    }
    // Plain assignment is enough: both copies then share the same clip through its shared_ptr.
    static void Copy(Combat::LayerClip& dst, const Combat::LayerClip& src, CopyContext&) { dst = src; }
    static bool FromArg(Combat::LayerClip&, const Arg&) { return false; }
    static Arg ToArg(const Combat::LayerClip&) { return Arg{}; }
};
}  // namespace engine

namespace Combat {
MIMIC_REGISTER(DamageHandler) {
    type.field("damage", &DamageHandler::damage)
        .field("vertigoValue", &DamageHandler::vertigoValue)
        .field("isCriticalHit", &DamageHandler::isCriticalHit)
        .field("damageFrom", &DamageHandler::damageFrom);
}
MIMIC_REGISTER(KnockBackHandler) {
    type.field("power", &KnockBackHandler::power).field("duration", &KnockBackHandler::duration);
}
MIMIC_REGISTER(AudioHandler) {
    type.field("audioClips", &AudioHandler::audioClips)
        .field("hitMeetAudioClip", &AudioHandler::hitMeetAudioClip)
        .method("PlayAudio", &AudioHandler::PlayAudio);
}
MIMIC_REGISTER(EffectHandler) { type.field("effect", &EffectHandler::effect); }
MIMIC_REGISTER(DestroyHandler) {}
MIMIC_REGISTER(KnockBackReciver) {}
MIMIC_REGISTER(PlayerDieHandler) { type.field("backScene", &PlayerDieHandler::backScene).method("Die", &PlayerDieHandler::Die); }
}  // namespace Combat
// Adds no fields of its own; damage, vertigoValue, isCriticalHit and damageFrom come from the base
// registration.
MIMIC_REGISTER(CalcPlayCacheDamgeHandler) { type.base<Combat::DamageHandler>(); }
// The references that Start looks up are left out, as they are found anew on each instance.
MIMIC_REGISTER(HitBoom) {
    type.field("delayDestroySeconds", &HitBoom::delayDestroySeconds)
        .field("lightHolder", &HitBoom::lightHolder)
        .field("hitAudio", &HitBoom::hitAudio)
        .field("targetTag", &HitBoom::targetTag)
        .field("showPrefabPercent", &HitBoom::showPrefabPercent)
        .field("trigger", &HitBoom::trigger);
}
MIMIC_REGISTER(RecoverState) { type.method("RecoverHP", &RecoverState::RecoverHP); }
