/*
 * Picks a control when the menu is enabled and hands it to the event system in steps spread over
 * time. OnEnable starts a short real-time wait, selectFirst then makes the choice, and one of two
 * routines applies it a little later. The selecting routines hold their objects through Ref and
 * look again after waiting, so one destroyed meanwhile is left alone.
 */
#include "game/presentation/ui/ui_default_select.h"

#include "engine/reflect/registry.h"
#include "engine/routine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"

using engine::GameObject;
using engine::Ref;
using engine::Routine;
using engine::ui::EventSystem;

namespace {
Routine SelectFirstAfter(float seconds, Ref<UIDefaultSelect> owner) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (UIDefaultSelect* s = owner.get()) s->selectFirst();
}

Routine SelectNextFrame(Ref<GameObject> target) {
    co_await engine::NextFrame{};
    if (GameObject* o = target.get()) EventSystem::current()->SetSelectedGameObject(o);
}

// Unlike SelectNextFrame, this empties the selection first and fills it again only when the frame
// ends.
Routine SelectAtEndOfFrame(Ref<GameObject> target) {
    EventSystem::current()->SetSelectedGameObject(nullptr);
    co_await engine::EndOfFrame{};
    if (GameObject* o = target.get()) EventSystem::current()->SetSelectedGameObject(o);
}

Routine After(float seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(seconds);
    if (action) action();
}
}  // namespace

void UIDefaultSelect::OnEnable() { StartRoutine(SelectFirstAfter(0.06f, Ref<UIDefaultSelect>(this))); }

namespace {
bool UsableButton(GameObject* o) {
    engine::ui::Button* b = o && o->activeInHierarchy() ? o->GetComponent<engine::ui::Button>() : nullptr;
    return b && b->isActiveAndEnabled() && b->interactable;
}

engine::ui::Button* FirstButton(GameObject* root) {
    for (engine::ui::Button* b : root->GetComponentsInChildren<engine::ui::Button>(false))
        if (b->interactable) return b;
    return nullptr;
}
}  // namespace

void UIDefaultSelect::selectFirst() {
    GameObject* pick = choice();
    // The result is never none: choice falls back to this object, which takes the end-of-frame
    // routine below instead of the next-frame one.
    if (pick != gameObject()) {
        StartRoutine(SelectNextFrame(Ref<GameObject>(pick)));
        return;
    }
    StartRoutine(SelectAtEndOfFrame(Ref<GameObject>(gameObject())));
}

GameObject* UIDefaultSelect::choice() {
    if (UsableButton(preferred.get())) return preferred.get();
    if (selectChildFirst)
        if (engine::ui::Button* b = FirstButton(gameObject())) return b->gameObject();
    return gameObject();
}

// This waits in game time, so the action does not run while the time scale is 0, unlike the
// real-time wait in OnEnable.
void UIDefaultSelect::delayDo(float delay, std::function<void()> action) { StartRoutine(After(delay, std::move(action))); }

MIMIC_REGISTER(UIDefaultSelect) {
    type.field("selectChildFirst", &UIDefaultSelect::selectChildFirst)
        .field("preferred", &UIDefaultSelect::preferred)
        .method("selectFirst", &UIDefaultSelect::selectFirst);
}
