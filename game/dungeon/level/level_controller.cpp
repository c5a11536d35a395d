/*
 * Drives the level select screen: Start takes the level at index clearLevelCount, or leaves for
 * the end scene when the list has no such entry, then builds the icons and starts the load. The
 * load routine ends its wait only when the scene operation is done and the shared SceneHandler
 * Progress has reached 1. That value comes from the level's GameController, or from the activation
 * callback when the level has no "Generators" object. Only then does the select scene unload,
 * followed by the cover message, the HUD and the level's display.
 */
#include "game/dungeon/level/level_controller.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_builder.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/dungeon/level/scene_handler.h"
#include "game/framework/msg_core.h"
#include "game/presentation/camera/camera_bind_rt.h"

using GameData::Cache::PlayCacheManage;
using LevelLoad::SceneHandler;

void LevelController::Awake() {
    if (cover) cover->gameObject()->SetActive(true);
    if (startButton) startButton->SetActive(false);
}

void LevelController::Start() {
    _loadLevelIndex = PlayCacheManage::Cache().clearLevelCount;
    const int count = levelSettings ? static_cast<int>(levelSettings->Levels.size()) : 0;
    // With three levels, index 2 is the last to play and 3 wraps the count back to 0. Missing
    // settings give a count of 0 and also leave here for any index from 0 up, which is why the
    // code below can dereference levelSettings.
    if (_loadLevelIndex >= count) {
        PlayCacheManage::Cache().clearLevelCount = 0;
        engine::SceneManager::LoadScene(endScene);
        return;
    }
    // Taken off only past the end-scene check, so the cover stays up while the end scene is being
    // loaded.
    if (cover) cover->gameObject()->SetActive(false);
    // The previous level's final 1 must not end this load's wait, whether or not icons are built.
    SceneHandler::instance().Progress = 0;
    BuildIcons();
    const std::string level = levelSettings->Levels[_loadLevelIndex].level;
    if (!engine::SceneManager::Exists(level)) {
        engine::Log::Error("LevelController on " + gameObject()->path() + ": level " + std::to_string(_loadLevelIndex) +
                           " names the scene \"" + level + "\", which is not in the scene list");
        return;
    }
    StartRoutine(LoadLevel(level));
}

void LevelController::BuildIcons() {
    if (!levelSettings || !levelTemplate) return;
    for (int i = 0; i < static_cast<int>(levelSettings->Levels.size()); ++i) {
        const LevelEntry& entry = levelSettings->Levels[i];
        // A size of zero or less counts as 1, which also keeps the division by scale below valid.
        const float scale = entry.sizeScale > 0 ? entry.sizeScale : 1.0f;
        engine::GameObject* icon = engine::Instantiate(*levelTemplate, gameObject());
        icon->setLocalScale({scale, scale, 0});
        if (auto* image = icon->GetComponent<engine::ui::Image>()) image->setSprite(entry.sprite);
        icon->SetActive(true);
        if (i == _loadLevelIndex && progressIcon) {
            progressIcon->SetParent(icon, false);
            // The marker is now a child of the scaled icon, so the offset is divided by that
            // scale: at scale 2 an offset of 100 becomes 50 local units, still 100 outside the
            // icon.
            progressIcon->setLocalPosition({0, iconOffset / scale, 0});
            progressIcon->SetActive(true);
            StartRoutine(DropMarker());
        }
    }
}

engine::Routine LevelController::DropMarker() {
    while (progressIcon) {
        engine::Vec3 p = progressIcon->localPosition();
        const float distance = std::hypot(p.x, p.y);
        if (distance <= 0.02f) co_return;
        // Capping the step at the remaining distance stops the marker from overshooting the icon's
        // centre. From (0, 50) with a delta of 0.02 the step is 2, giving (0, 48).
        const float step = std::min(distance, 100.0f * engine::Time::deltaTime());
        progressIcon->setLocalPosition({p.x - p.x / distance * step, p.y - p.y / distance * step, 0});
        co_await engine::NextFrame{};
    }
}

engine::Routine LevelController::LoadLevel(std::string level) {
    // Remembered before loading, because activation makes the level the active scene and this one
    // must still be found for unloading.
    engine::Scene* selectScene = engine::SceneManager::GetActiveScene();
    co_await engine::WaitForSeconds{1};
    auto op = engine::SceneManager::LoadSceneAsync(level, true);
    if (!op || op->failed()) {
        engine::Log::Error("LevelController on " + gameObject()->path() + ": the level \"" + level + "\" did not load");
        co_return;
    }
    op->allowSceneActivation = false;
    // The callback may run after this controller is gone, so it holds a Ref and tests it instead
    // of using a bare this.
    engine::Ref<LevelController> self(this);
    op->OnCompleted([self, level](engine::AsyncOperation&) {
        if (self) self->OnLevelActivated(level);
    });
    for (;;) {
        if (op->failed()) {
            engine::Log::Error("LevelController on " + gameObject()->path() + ": the level \"" + level + "\" did not load");
            co_return;
        }
        if (op->isDone() && SceneHandler::instance().Progress >= 1) {
            engine::Log::Info("complete");
            if (slider) slider->setValue(slider->maxValue);
            co_await engine::WaitForSeconds{1};
            break;
        }
        // While progress stays at 0.9 or more, every pass waits a second here, so the slider moves
        // in steps and a finished build is noticed with some delay.
        if (op->progress() >= 0.9f) {
            co_await engine::WaitForSeconds{1};
            op->allowSceneActivation = true;
            if (slider) slider->setValue(SceneHandler::instance().Progress);
        }
        co_await engine::NextFrame{};
    }
    engine::SceneManager::UnloadSceneAsync(selectScene);
    // GameController listens for this and fades its cover; its chain leaves the cover alone when
    // it finds a LevelController.
    MsgFramework::MsgCore<int>::Invoke(MsgFramework::MsgTopic::MapLoad, MsgFramework::MsgEvent::ShowCover, 0);
    if (_hud)
        _hud->SetActive(true);
    else
        engine::Log::Warning("LevelController on " + gameObject()->path() + ": the level has no \"HUD\" to show");
    // The select scene is still unloading here and holds a display of its own: the level's is the
    // one to switch on.
    engine::Scene* levelScene = engine::SceneManager::GetSceneByName(level);
    for (CameraBindRT* display : engine::GameObject::FindObjectsOfType<CameraBindRT>(true))
        if (display->gameObject()->scene() == levelScene) {
            display->Show();
            break;
        }
}

void LevelController::OnLevelActivated(const std::string& level) {
    if (engine::Scene* scene = engine::SceneManager::GetSceneByName(level)) engine::SceneManager::SetActiveScene(scene);
    _hud.reset(engine::GameObject::FindByName("HUD"));
    if (_hud) _hud->SetActive(false);
    // Nothing else would raise the progress in a level without a build chain, and LoadLevel would
    // wait forever.
    if (!engine::GameObject::FindByName("Generators")) SceneHandler::instance().Progress = 1;
}

MIMIC_REGISTER(LevelController) {
    type.field("levelSettings", &LevelController::levelSettings)
        .field("levelTemplate", &LevelController::levelTemplate)
        .field("progressIcon", &LevelController::progressIcon)
        .field("iconOffset", &LevelController::iconOffset)
        .field("slider", &LevelController::slider)
        .field("endScene", &LevelController::endScene)
        .field("cover", &LevelController::cover)
        .field("startButton", &LevelController::startButton)
        .field("_loadLevelIndex", &LevelController::_loadLevelIndex);
}
