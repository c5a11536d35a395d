#include "game/dungeon/scene_switch.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/actors/combat/play_cache_manage.h"
#include "game/gamedata/persist_manager.h"
#include "game/presentation/ui/ui_manager.h"

void SetPlayer::Start() { StartRoutine(WaitForHero()); }

engine::Routine SetPlayer::WaitForHero() {
    while (!(_player = engine::Ref<engine::GameObject>(engine::GameObject::FindWithTag("Player")))) co_await engine::NextFrame{};
    if (!target) co_return;
    if (!engine::SetFieldByName(target.get(), fieldName, engine::Arg::ObjectRef(_player.get())))
        engine::Log::Warning("SetPlayer on " + gameObject()->path() + ": the target has no field \"" + fieldName +
                             "\" that takes the hero");
}

void AutoLoadController::Start() { GameData::Persistent::PersistManager::instance().Load(slot); }

void BackStartMenu::Start() {
    button.reset(GetComponent<engine::ui::Button>());
    if (!button) return;
    engine::Ref<BackStartMenu> self(this);
    button->onClick.AddListener([self] {
        if (self) self->Back();
    });
}

void BackStartMenu::Back() {
    // The button sits on a panel, so game time is stopped when it is clicked: the first step runs
    // at once, and closing the panels gives time back for the short wait.
    GameData::Cache::PlayCacheManage::ClearCache();
    UIManager::instance().closeAll();
    // Closing the last panel gives time back; when none was open (time stopped by something else)
    // the short wait below must still run.
    engine::Time::setTimeScale(1);
    const std::string scene = sceneName;
    engine::tween::DelayedCall(0.2f, [scene] { engine::SceneManager::LoadScene(scene); });
}

namespace SceneSwitch {

void SceneLoadHandler::LoadScene(std::string sceneName) {
    if (delay > 0) {
        StartRoutine(LoadLater(std::move(sceneName)));
        return;
    }
    engine::SceneManager::LoadScene(sceneName);
}

engine::Routine SceneLoadHandler::LoadLater(std::string sceneName) {
    co_await engine::WaitForSecondsRealtime{delay};
    engine::Time::setTimeScale(1);
    UIManager::instance().closeAll();
    engine::SceneManager::LoadScene(sceneName);
}

}  // namespace SceneSwitch

MIMIC_REGISTER(SetPlayer) {
    type.field("target", &SetPlayer::target).field("fieldName", &SetPlayer::fieldName);
}
MIMIC_REGISTER(AutoLoadController) { type.field("slot", &AutoLoadController::slot); }
MIMIC_REGISTER(BackStartMenu) { type.field("sceneName", &BackStartMenu::sceneName).method("Back", &BackStartMenu::Back); }
namespace SceneSwitch {
MIMIC_REGISTER(SceneLoadHandler) {
    type.field("delay", &SceneLoadHandler::delay).method("LoadScene", &SceneLoadHandler::LoadScene);
}
}  // namespace SceneSwitch
