/*
 * Six behaviours, tied together only where the arrival sequence drives the hero's dissolve. The
 * timed ones run as routines that resume in later frames, so they hold other objects through
 * references and test them again after a wait. The dissolve and the touch swap both remember the
 * sprite's shared material at Awake and hand it back later. Particles are steered in physics
 * steps, gated by a flag that a routine sets.
 */
#include "game/presentation/effects/effect_behaviours.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/reflect/registry.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/event_data.h"
#include "game/actors/core/movement.h"
#include "game/actors/input/player_input_handler.h"
#include "game/actors/player.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/audio/audio_manager.h"
#include "game/presentation/effects/effect_manager.h"

using engine::GameObject;
using GameData::Persistent::PersistManager;
using StateMachine::Player;

// --- dissolve ------------------------------------------------------------------------------------

void DissolveEffect::Awake() {
    sr.reset(GetComponent<engine::SpriteRenderer>());
    // Read before any swap: once the effect material is on the sprite, the original could no
    // longer be read back from it.
    if (sr) oldMaterial = sr->GetSharedMaterial();
}

void DissolveEffect::SetAmount() {
    // The renderer's own copy: on the shared asset every sprite using it would dissolve.
    if (engine::SpriteRenderer* r = sr.get())
        if (auto m = r->material()) m->SetFloat("_Amount", amount);
}

void DissolveEffect::StartEffect() {
    if (AudioManager* audio = AudioManager::instance.get()) AudioManager::playSomeItem(audio->transfer);
    // Both routines are stopped, not just the opposite one: a second start during a rise would
    // otherwise leave two rises adding to amount each frame. The amount itself is kept, so a rise
    // that interrupts a fall at 0.4 goes on from 0.4.
    StopRoutine(_fall);
    StopRoutine(_rise);
    _rise = StartRoutine(Rise());
}

void DissolveEffect::StopEffect() {
    if (AudioManager* audio = AudioManager::instance.get()) AudioManager::playSomeItem(audio->transferInvert);
    StopRoutine(_rise);
    StopRoutine(_fall);
    _fall = StartRoutine(Fall());
}

engine::Routine DissolveEffect::Rise() {
    isDissolving = true;
    if (engine::SpriteRenderer* r = sr.get()) r->setMaterial(effectMaterial);
    while (amount < 1 && isDissolving) {
        // A speed of 0 or less would never get there: it goes straight to the end.
        amount = speed > 0 ? amount + engine::Time::deltaTime() * speed : 1.0f;
        SetAmount();
        co_await engine::NextFrame{};
    }
    // The last step can overshoot, to 1.05 say; trimming it lets a later fall start from 1.
    if (amount > 1) amount = 1;
    isDissolving = false;
}

engine::Routine DissolveEffect::Fall() {
    // Clears the flag that a rise sets, since stopping that routine midway skips its own last
    // line.
    isDissolving = false;
    while (amount > 0) {
        amount = speed > 0 ? amount - engine::Time::deltaTime() * speed : 0.0f;
        SetAmount();
        co_await engine::NextFrame{};
    }
    // Reached only when the fall has run out. A new start before that stops this routine, and the
    // effect material stays on.
    if (engine::SpriteRenderer* r = sr.get()) r->setMaterial(oldMaterial);
}

// --- arrival -------------------------------------------------------------------------------------

void TeleportFinishEffect::Start() { StartRoutine(Run()); }

namespace {
// Switches to Idle unless the hero died meanwhile: Idle from Die would bring it back.
void ToIdle(Player* hero) {
    if (hero->IsDead()) return;
    hero->ChgState("Idle");
}
}  // namespace

engine::Routine TeleportFinishEffect::Run() {
    co_await engine::WaitForSeconds(startDelay);
    const std::string& toPosName = PersistManager::instance().gameData.toPosName;
    // Only an empty position name or "Init" goes on; any other name means this arrival effect is
    // not wanted.
    if (!toPosName.empty() && toPosName != "Init") co_return;
    // The hero may not exist yet, so the search repeats each frame until it does.
    engine::Ref<Player> hero;
    while (!(hero = engine::Ref<Player>(GameObject::FindObjectOfType<Player>()))) co_await engine::NextFrame{};
    if (!hero) co_return;
    if (auto* input = hero->GetComponent<PlayerInputHandler>()) input->OnPointerUp(engine::ui::PointerEventData{});
    if (Core::Movement* movement = hero->Movement()) movement->SetVelocityZero();
    // A dead hero keeps its state, for the same reason as in ToIdle.
    if (!hero->IsDead()) hero->StateMachine().ChgState(hero->Wait());
    // Held as a reference because it is used again after the wait; a hero without this component
    // still gets the rest of the sequence.
    engine::Ref<DissolveEffect> dissolve(hero->GetComponent<DissolveEffect>());
    if (DissolveEffect* d = dissolve.get()) d->StartEffect();

    co_await engine::WaitForSeconds(effectDelay);
    if (!hero) co_return;  // the hero went during the wait
    if (EffectManager* effects = EffectManager::instance.get())
        effects->ShowEffect(EffectEnum::TeleportFinishEffect, hero->gameObject()->position());
    if (DissolveEffect* d = dissolve.get()) d->StopEffect();

    co_await engine::WaitForSeconds(freezeDuration);
    if (!hero) co_return;
    ToIdle(hero.get());
}

// --- blood stain ---------------------------------------------------------------------------------

void SpreadBloodController::Awake() {
    _sr.reset(GetComponent<engine::SpriteRenderer>());
    if (_sr) _material = _sr->material();
}

void SpreadBloodController::Start() {
    if (startRun) Spread();
}

void SpreadBloodController::Spread() { StartRoutine(SpreadRoutine()); }

// Raises _Spread from 0 to 1, then fades the sprite out over aliveSeconds and destroys the object.
// A spreadSpeed of 0.5 takes about 2 seconds to spread, so with the default aliveSeconds the stain
// lasts about 22 seconds in all.
engine::Routine SpreadBloodController::SpreadRoutine() {
    if (_material) _material->SetFloat("_Diff", static_cast<float>(engine::Time::time()));
    float spread = 0;
    while (true) {
        // A speed of 0 or less would never reach the end: it spreads at once.
        spread = spreadSpeed > 0 ? spread + engine::Time::deltaTime() * spreadSpeed : 1.0f;
        if (spread >= 1) break;
        if (_material) _material->SetFloat("_Spread", spread);
        co_await engine::NextFrame{};
    }
    // The loop leaves before writing its last value, so the exact end value is set here.
    if (_material) _material->SetFloat("_Spread", 1.0f);
    engine::SpriteRenderer* r = _sr.get();
    if (!r) {
        // With no sprite to fade, the object still goes after the same time.
        engine::Destroy(gameObject(), aliveSeconds);
        co_return;
    }
    // The fade outlives this routine, so its callbacks hold references and check them on each use.
    engine::Ref<engine::SpriteRenderer> target(r);
    engine::Ref<GameObject> self(gameObject());
    engine::tween::FadeTo([target] { return target ? target->GetColor() : engine::Color::White(); },
                          [target](engine::Color c) {
                              if (target) target->color = c;
                          },
                          0.0f, aliveSeconds, r)
        .OnComplete([self] {
            if (self) engine::Destroy(self.get());
        });
}

// --- particles -----------------------------------------------------------------------------------

void ParticleMove::Prepare() {
    // Called from both OnEnable and Start; whichever comes first does the work.
    if (particle) return;
    particle.reset(GetComponent<engine::ParticleSystem>());
    // The buffer is sized once for the largest particle count. A negative maximum becomes 0, as
    // the cast to an unsigned size would turn it into a huge number.
    if (particle) particles.resize(static_cast<std::size_t>(std::max(particle->maxParticles, 0)));
}

void ParticleMove::Start() { Prepare(); }

void ParticleMove::OnEnable() {
    Prepare();
    // Enabling again starts the wait afresh. Both routines count from this moment: with
    // startFreezeTime 0.5, freezeDuration 1 and waitForMove 1, the particles are frozen from 0.5 s
    // to 1.5 s and begin to fly at 1.5 s, because FixedUpdate skips a paused system.
    canMove = false;
    StartRoutine(MoveAfterWait());
    StartRoutine(FreezeForAWhile());
    if (!_playerTrans) _playerTrans.reset(GameObject::FindWithTag("Player"));
}

engine::Routine ParticleMove::MoveAfterWait() {
    co_await engine::WaitForSeconds(waitForMove);
    canMove = true;
}

engine::Routine ParticleMove::FreezeForAWhile() {
    co_await engine::WaitForSeconds(startFreezeTime);
    if (particle) particle->Pause();
    co_await engine::WaitForSeconds(freezeDuration);
    if (particle) particle->Play();
}

void ParticleMove::FixedUpdate() {
    engine::ParticleSystem* p = particle.get();
    GameObject* hero = _playerTrans.get();
    if (!canMove || !p || !p->isPlaying() || !hero) return;
    const int count = p->GetParticles(particles.data(), static_cast<int>(particles.size()));
    GameObject* parent = gameObject()->parent();
    // The target is taken relative to the parent: a hero at (5, 2) under a parent at (1, 1) gives
    // (4, 1).
    _targetPosition = hero->position() - (parent ? parent->position() : engine::Vec3{});
    const float step = moveSpeed * engine::Time::fixedDeltaTime();
    for (int i = 0; i < count; ++i) {
        engine::Particle& q = particles[static_cast<std::size_t>(i)];
        // Cleared so that the particle's own velocity adds nothing to the step made here.
        q.velocity = {};
        const float dx = _targetPosition.x - q.position.x;
        const float dy = _targetPosition.y - q.position.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // A particle within one step lands on the target instead of overshooting: at speed 10 and
        // 0.02 s the step is 0.2, so one 0.15 away snaps. The second test prevents a division by
        // zero when the step is negative.
        if (distance <= step || distance <= 0) {
            q.position = {_targetPosition.x, _targetPosition.y, 0};
        } else {
            q.position = {q.position.x + dx / distance * step, q.position.y + dy / distance * step, 0};
        }
        const float rx = _targetPosition.x - q.position.x;
        const float ry = _targetPosition.y - q.position.y;
        // Measured again after the move, so a particle that has just arrived ends in the same
        // step.
        if (std::sqrt(rx * rx + ry * ry) < 0.1f) q.remainingLifetime = 0;
    }
    // The loop changed only the local buffer; this hands the results back to the system.
    p->SetParticles(particles.data(), count);
}

// --- delayed pause -------------------------------------------------------------------------------

void ParticleDelayPause::Awake() { _particleSystem.reset(GetComponent<engine::ParticleSystem>()); }
// Pause is named by a string here and registered under the same name below, so a rename has to
// touch both.
void ParticleDelayPause::Start() { Invoke("Pause", delaySeconds); }
void ParticleDelayPause::Pause() {
    if (engine::ParticleSystem* p = _particleSystem.get()) p->Pause();
}

// --- material while touched ----------------------------------------------------------------------

void ChangeMaterial::Awake() {
    sr.reset(GetComponent<engine::SpriteRenderer>());
    // Taken before any contact, so that leaving can restore it after newMaterial has replaced it.
    if (sr) oldMaterial = sr->GetSharedMaterial();
}

void ChangeMaterial::OnTriggerEnter2D(engine::Collider2D* other) {
    // Exit applies the same layer test, so an object that did not cause the swap does not undo it.
    if (!other || !other->gameObject() || !targetLayer.Contains(other->gameObject()->layer())) return;
    if (engine::SpriteRenderer* r = sr.get()) r->setMaterial(newMaterial);
}

void ChangeMaterial::OnTriggerExit2D(engine::Collider2D* other) {
    if (!other || !other->gameObject() || !targetLayer.Contains(other->gameObject()->layer())) return;
    if (engine::SpriteRenderer* r = sr.get()) r->setMaterial(oldMaterial);
}

MIMIC_REGISTER(DissolveEffect) {
    type.field("isDissolving", &DissolveEffect::isDissolving)
        .field("speed", &DissolveEffect::speed)
        .field("amount", &DissolveEffect::amount)
        .field("effectMaterial", &DissolveEffect::effectMaterial)
        .method("StartEffect", &DissolveEffect::StartEffect)
        .method("StopEffect", &DissolveEffect::StopEffect);
}
MIMIC_REGISTER(TeleportFinishEffect) {
    type.field("startDelay", &TeleportFinishEffect::startDelay)
        .field("effectDelay", &TeleportFinishEffect::effectDelay)
        .field("freezeDuration", &TeleportFinishEffect::freezeDuration);
}
MIMIC_REGISTER(SpreadBloodController) {
    type.field("spreadSpeed", &SpreadBloodController::spreadSpeed)
        .field("startRun", &SpreadBloodController::startRun)
        .field("aliveSeconds", &SpreadBloodController::aliveSeconds)
        .method("Spread", &SpreadBloodController::Spread);
}
MIMIC_REGISTER(ParticleMove) {
    type.field("startFreezeTime", &ParticleMove::startFreezeTime)
        .field("freezeDuration", &ParticleMove::freezeDuration)
        .field("waitForMove", &ParticleMove::waitForMove)
        .field("moveSpeed", &ParticleMove::moveSpeed);
}
MIMIC_REGISTER(ParticleDelayPause) {
    type.field("delaySeconds", &ParticleDelayPause::delaySeconds).method("Pause", &ParticleDelayPause::Pause);
}
MIMIC_REGISTER(ChangeMaterial) {
    type.field("targetLayer", &ChangeMaterial::targetLayer).field("newMaterial", &ChangeMaterial::newMaterial);
}
