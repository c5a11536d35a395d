/*
 * Gathers the object's children as spawn points in Awake, then runs a routine from Start that
 * creates the hero at one of them and, a frame later, hands it to a virtual camera. The place
 * comes from the save record at the moment Spawn reads it, so the record has to be filled before
 * then.
 */
#include "game/dungeon/init_player.h"

#include "engine/core/log.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "game/gamedata/persist_manager.h"

void InitPlayer::Awake() {
    _transforms.clear();
    for (const auto& child : gameObject()->children()) _transforms.emplace_back(child.get());
}

void InitPlayer::Start() { StartRoutine(Spawn()); }

engine::Vec3 InitPlayer::SpawnPosition(const std::string& toPosName) const {
    engine::GameObject* chosen = nullptr;
    for (const auto& t : _transforms)
        if (t && t->name() == toPosName) {
            chosen = t.get();
            break;
        }
    if (!chosen)
        for (const auto& t : _transforms)
            if (t) {
                chosen = t.get();
                break;
            }
    // With no live child left, the hero appears at this object's own position.
    return chosen ? chosen->position() : gameObject()->position();
}

engine::Routine InitPlayer::Spawn() {
    if (!playerPrefab) {
        engine::Log::Error("InitPlayer on " + gameObject()->path() + ": no hero template");
        co_return;
    }
    const auto& record = GameData::Persistent::PersistManager::instance().gameData;
    engine::Ref<engine::GameObject> hero(engine::Instantiate(*playerPrefab, SpawnPosition(record.toPosName)));
    co_await engine::NextFrame{};
    // The hero may be destroyed during the awaited frame, so the reference is tested before the
    // camera gets it.
    if (!cameraFollowPlayer || !hero) co_return;
    cm.reset(engine::GameObject::FindObjectOfType<engine::VirtualCamera>());
    if (cm) cm->SetFollow(hero.get());
}

MIMIC_REGISTER(InitPlayer) {
    type.field("playerPrefab", &InitPlayer::playerPrefab).field("cameraFollowPlayer", &InitPlayer::cameraFollowPlayer);
}
