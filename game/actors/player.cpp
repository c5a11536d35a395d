/*
 * Adds the player's own consequences of a hit, chosen by the health left after the base actor has
 * handled it, and counts deaths in the save data.
 */
#include "game/actors/player.h"

#include "engine/reflect/registry.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/actors/core/state_data_holder.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/audio/audio_manager.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/ui/ui_manager.h"

namespace StateMachine {

void Player::Damage(AbstractrActor* damageFrom, int damage, int vertigoValue) {
    // Hits on a dead player stop here, so the panel is not opened again and the feedback does not
    // repeat.
    if (IsDead()) return;
    AbstractrActor::Damage(damageFrom, damage, vertigoValue);
    if (Core::StateDataHolder* holder = DataHolder()) {
        // Read after the base call so that its change counts; at 0 or below the cached health
        // keeps its earlier value.
        const int hp = holder->BaseData().HP;
        if (hp <= 0)
            UIManager::instance().Open(UIType::DeadPanel);
        else
            GameData::Cache::PlayCacheManage::Cache().hp = hp;
    }
    if (CameraController* camera = CameraController::instance.get()) camera->ShakeShot();
    AudioManager::playPlayerDamage();
}

void Player::IncreaseDeadCount() { GameData::Persistent::PersistManager::instance().gameData.deadCount += 1; }

MIMIC_REGISTER(Player) {
    type.base<Actor>().method("IncreaseDeadCount", &Player::IncreaseDeadCount);
}

}  // namespace StateMachine
