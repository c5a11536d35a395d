/*
 * Runs an event list when the hero stands in the zone and the action input starts, or on entry
 * when isTouchAction is set. The trigger callbacks keep isTouched, the prompt and the on-screen
 * button in step. The input listener, added one frame after Start, and the entry path both end in
 * CallAction, which makes the checks. A call that passes them starts the cooldown, which
 * FixedUpdate counts down.
 */
#include "game/dungeon/encounters/interactive.h"

#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/input/player_input.h"
#include "engine/physics/collider2d.h"
#include "engine/reflect/registry.h"
#include "game/presentation/audio/audio_manager.h"
#include "game/presentation/ui/ui_button_interact.h"
#include "game/presentation/ui/ui_manager.h"
#include "game/story/talk_controller.h"

namespace {
bool IsHero(engine::Collider2D* c) { return c && c->gameObject() && c->gameObject()->CompareTag("Player"); }
}  // namespace

void Interactive::Awake() {
    if (engine::GameObject* first = gameObject()->FirstChild()) {
        showMark.reset(first);
        first->SetActive(false);
    }
}

void Interactive::Start() { StartRoutine(AttachToAction()); }

engine::Routine Interactive::AttachToAction() {
    co_await engine::NextFrame{};
    auto* controls = engine::GameObject::FindObjectOfType<engine::input::PlayerInput>();
    engine::input::InputAction* action = controls ? controls->FindAction("Action") : nullptr;
    // Without a PlayerInput or its "Action" no listener is added, and actionListener_ stays 0,
    // which OnDestroy reads as nothing to remove.
    if (!action) co_return;
    engine::Ref<Interactive> self(this);
    actionListener_ = action->started.Add([self](const engine::input::CallbackContext&) {
        if (self) self->CallAction();
    });
}

void Interactive::FixedUpdate() {
    if (cur_interval > 0) cur_interval -= engine::Time::fixedDeltaTime();
}

void Interactive::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!IsHero(other)) return;
    if (showMark) showMark->SetActive(true);
    isTouched = true;
    if (UIButtonInteract* button = UIButtonInteract::instance.get()) button->Show();
    // An entry during the cooldown is dropped, not queued: the hero has to come in again or press
    // the action.
    if (isTouchAction) CallAction();
}

void Interactive::OnTriggerExit2D(engine::Collider2D* other) {
    if (!IsHero(other)) return;
    if (showMark) showMark->SetActive(false);
    isTouched = false;
    if (UIButtonInteract* button = UIButtonInteract::instance.get()) button->Hide();
}

void Interactive::CallAction() {
    if (!isTouched || cur_interval > 0) return;
    // A press refused here or by an open talk does not start the cooldown, so the next one can
    // work at once.
    if (UIManager::instance().getTopUI()) return;
    if (TalkController* talk = TalkController::instance.get(); talk && talk->isOpen()) return;
    if (ani) ani->SetTrigger("Play");
    if (audio) AudioManager::playSomeItem(audio);
    m_Trigger.Invoke();
    // With the default interval of 3, calls are ignored until fixed steps adding up to 3 seconds
    // have passed.
    cur_interval = interval;
}

void Interactive::OnDestroy() {
    if (!actionListener_) return;
    // The actions outlive the scene's input component, so the listener is taken off them directly.
    if (auto* action = engine::input::InputSystem::FindAction("Action")) action->started.Remove(actionListener_);
}

MIMIC_REGISTER(Interactive) {
    type.field("interval", &Interactive::interval)
        .field("cur_interval", &Interactive::cur_interval)
        .field("audio", &Interactive::audio)
        .field("ani", &Interactive::ani)
        .field("isTouchAction", &Interactive::isTouchAction)
        .field("m_Trigger", &Interactive::m_Trigger)
        .field("showMark", &Interactive::showMark);
}
