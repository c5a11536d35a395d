#include "game/dungeon/exit.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/player_input.h"
#include "engine/physics/collider2d.h"
#include "engine/reflect/registry.h"
#include "engine/render/camera_impulse.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/shortcuts.h"
#include "game/gamedata/persist_manager.h"

using GameData::Persistent::PersistManager;

namespace {
bool IsHero(engine::Collider2D* c) { return c && c->gameObject() && c->gameObject()->CompareTag("Player"); }
// The controls are held as a plain Component, so the cast recovers the input type; a null
// reference or another type yields no action.
engine::input::InputAction* ActionOf(engine::Component* controls) {
    auto* input = dynamic_cast<engine::input::PlayerInput*>(controls);
    return input ? input->FindAction("Action") : nullptr;
}
}  // namespace

void Exit::Start() {
    if (!engine::SceneManager::Exists(toSceneName)) {
        // An exit to nowhere would fade the screen and then load nothing: it stays off.
        engine::Log::Error("Exit on " + gameObject()->path() + ": the scene \"" + toSceneName +
                           "\" is not in the scene list; the exit is off");
        off_ = true;
    }
    // The first child, if there is one, replaces any pushKeyObj set in the scene data and stays
    // hidden until the hero enters.
    if (engine::GameObject* first = gameObject()->FirstChild()) {
        pushKeyObj.reset(first);
        first->SetActive(false);
    }
    StartRoutine(AttachToAction());
}

// Until the frame has passed there is no listener and no cover, so an exit taken that early skips
// the fade.
engine::Routine Exit::AttachToAction() {
    co_await engine::NextFrame{};
    controls_.reset(engine::GameObject::FindObjectOfType<engine::input::PlayerInput>());
    if (auto* action = ActionOf(controls_.get())) {
        engine::Ref<Exit> self(this);
        // The returned id is kept for OnDestroy, where 0 means that nothing was attached.
        actionListener_ = action->started.Add([self](const engine::input::CallbackContext&) {
            if (self) self->CallAction();
        });
    }
    if (engine::GameObject* cover = engine::GameObject::FindByName("Cover"))
        _cover.reset(cover->GetComponent<engine::ui::Image>());
}

void Exit::Update() {
    if (lastPushTime > 0) lastPushTime -= engine::Time::deltaTime();
}

void Exit::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!IsHero(other)) return;
    if (!needPushKey) {
        ExitScene();
        return;
    }
    if (pushKeyObj) pushKeyObj->SetActive(true);
    isAction = true;
}

void Exit::OnTriggerExit2D(engine::Collider2D* other) {
    if (!IsHero(other)) return;
    if (pushKeyObj) pushKeyObj->SetActive(false);
    isAction = false;
}

// Every press restarts the wait, even one outside the zone. With interval 2, a press at 0 s makes
// one at 1.5 s fail and moves the next chance to 3.5 s.
void Exit::CallAction() {
    if (lastPushTime <= 0 && isAction) ExitScene();
    lastPushTime = interval;
}

void Exit::ExitScene() {
    // One leaving sequence per exit: touching the zone again during the fade must not save and
    // load a second time.
    if (leaving_ || off_) return;
    leaving_ = true;
    if (engine::GameObject* hud = engine::GameObject::FindByName(hideUIPath)) hud->SetActive(false);
    if (!_cover) {
        ExitAction();
        return;
    }
    // A level's build chain switches its cover off once it has faded away: it is switched back on,
    // clear, so the fade to black shows.
    if (!_cover->enabled()) {
        _cover->color.a = 0;
        _cover->setEnabled(true);
    }
    engine::Ref<Exit> self(this);
    engine::tween::FadeTo(_cover.get(), 1, 0.5f).OnComplete([self] {
        if (self) self->ExitAction();
    });
}

void Exit::ExitAction() {
    engine::CameraImpulseManager::ClearAll();
    // The spawn-point name must be in the game data before Save, or the record would keep the
    // previous one; loading comes last.
    PersistManager::instance().gameData.toPosName = toPos;
    PersistManager::instance().Save();
    engine::SceneManager::LoadScene(toSceneName);
}

void Exit::OnDestroy() {
    if (!actionListener_) return;
    // The actions outlive the scene's input component, so the listener is taken off them directly.
    if (auto* action = engine::input::InputSystem::FindAction("Action")) action->started.Remove(actionListener_);
}

MIMIC_REGISTER(Exit) {
    type.field("toSceneName", &Exit::toSceneName)
        .field("hideUIPath", &Exit::hideUIPath)
        .field("toPos", &Exit::toPos)
        .field("needPushKey", &Exit::needPushKey)
        .field("isAction", &Exit::isAction)
        .field("pushKeyObj", &Exit::pushKeyObj)
        .field("interval", &Exit::interval)
        .field("lastPushTime", &Exit::lastPushTime)
        .method("ExitScene", &Exit::ExitScene);
}
