/*
 * Detects the end of a fight and plays out the victory. One component hangs a destroy hook on each
 * enemy below it at start, and each hook makes it look again for remaining enemies; when none is
 * found it fires its list and disables itself. Another damages or destroys the actors below it on
 * call. The victory starts a slow-motion routine that changes the global time scale, then plays
 * the sound, heals the hero and shows the effects. The routine and the destroy handler share a
 * flag, so whichever ends the slow motion puts the scale back to 1.
 */
#include "game/dungeon/encounters/fight_outcome.h"

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/dungeon/encounters/life_triggers.h"
#include "game/presentation/audio/audio_manager.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/effects/effect_manager.h"

void EnemiesEmptyCheck::Start() {
    // The hooks sit on the enemies and may run after this component is gone, so they hold a
    // reference they can test instead of a bare this.
    engine::Ref<EnemiesEmptyCheck> self(this);
    for (Enemy* enemy : gameObject()->GetComponentsInChildren<Enemy>()) {
        // An enemy added below this object after Start gets no hook from here: its death starts no
        // check, but while alive it still counts as remaining when another enemy's hook runs.
        auto* hook = enemy->gameObject()->AddComponent<DestroyTrigger>();
        hook->trigger = engine::EventList{};
        hook->trigger.AddListener([self] {
            if (self) self->checkEnemy();
        });
    }
}

void EnemiesEmptyCheck::checkEnemy() {
    // Look-ups no longer see a monster being destroyed, so two that go in one frame count one after
    // the other.
    if (gameObject()->GetComponentInChildren<Enemy>()) return;
    trigger.Invoke();
    setEnabled(false);
}

void AllChildDeadController::GiveDamages(int damage) {
    for (Actor* actor : gameObject()->GetComponentsInChildren<Actor>()) actor->Damage(nullptr, damage, 0);
}

void AllChildDeadController::DestroyAllChild() {
    for (Actor* actor : gameObject()->GetComponentsInChildren<Actor>()) engine::Destroy(actor->gameObject());
}

void FightWinController::Win() {
    StartRoutine(SlowMotion());
    if (winAudio) AudioManager::playSomeItem(winAudio);
    EffectManager* effects = EffectManager::instance.get();
    if (auto* hero = engine::GameObject::FindObjectOfType<StateMachine::Player>()) {
        // The pop-up below shows the same fixed 999 that is passed here, not a value read back
        // from the hero.
        GameData::Cache::PlayCacheManage::AddHP(hero->DataHolder(), 999);
        const engine::Vec3 at = hero->gameObject()->position();
        if (effects) {
            effects->ShowEffect(EffectEnum::ItemHPEffect, at);
            effects->CreateDamagePopText(at, 999, PopupTextType::RecoverHP);
        }
    }
    if (effects) effects->ShowEffect(EffectEnum::BossDieEffect, gameObject()->position());
    if (CameraController* camera = CameraController::instance.get())
        camera->Shake(engine::ImpulseShape::Rumble, 2.0f, 0.3f);
}

engine::Routine FightWinController::SlowMotion() {
    slowing_ = true;
    if (timeScale > 0) {
        engine::Time::setTimeScale(timeScale);
        co_await engine::WaitForSeconds{timeScaleDuration};
    } else {
        // At a time scale of 0 a game-time wait would never end and the game would stay frozen:
        // the slow motion then counts real time.
        engine::Log::Warning("FightWinController on " + gameObject()->path() + ": timeScale " +
                             std::to_string(timeScale) + " would stop the game; the slow motion counts real time");
        // A negative timeScale also takes this branch and is applied as 0, a full stop.
        engine::Time::setTimeScale(0);
        co_await engine::WaitForSecondsRealtime{timeScaleDuration};
    }
    slowing_ = false;
    engine::Time::setTimeScale(1);
}

void FightWinController::OnDestroy() {
    // Leaving the scene during the slow motion must not carry the slow time into the next one.
    if (slowing_) engine::Time::setTimeScale(1);
}

MIMIC_REGISTER(EnemiesEmptyCheck) {
    type.field("trigger", &EnemiesEmptyCheck::trigger).method("checkEnemy", &EnemiesEmptyCheck::checkEnemy);
}
MIMIC_REGISTER(AllChildDeadController) {
    type.method("GiveDamages", &AllChildDeadController::GiveDamages)
        .method("DestroyAllChild", &AllChildDeadController::DestroyAllChild);
}
MIMIC_REGISTER(FightWinController) {
    type.field("timeScale", &FightWinController::timeScale)
        .field("timeScaleDuration", &FightWinController::timeScaleDuration)
        .field("winAudio", &FightWinController::winAudio)
        .method("Win", &FightWinController::Win);
}
