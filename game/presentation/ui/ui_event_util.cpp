/*
 * Attaches callbacks to an object's event trigger; a null object is ignored.
 */
#include "game/presentation/ui/ui_event_util.h"

using engine::ui::EventTrigger;

void UIEventUtil::addOnSelect(engine::GameObject* o, Action action) {
    addEvent(o, engine::ui::EventTriggerType::Select, std::move(action));
}

void UIEventUtil::addEvent(engine::GameObject* o, engine::ui::EventTriggerType type, Action action) {
    if (!o) return;
    // An existing trigger is reused, so several actions can be added to one object, as
    // UIEventAction does.
    EventTrigger* trigger = o->GetComponent<EventTrigger>();
    if (!trigger) trigger = o->AddComponent<EventTrigger>();
    trigger->AddEntry(type, std::move(action));
}
