#pragma once
// Adds entries to an object's event trigger (adding the trigger when the object has none).
#include <functional>

#include "engine/core/game_object.h"
#include "engine/ui/event_trigger.h"

class UIEventUtil {
public:
    using Action = std::function<void(engine::ui::BaseEventData*)>;
    static void addOnSelect(engine::GameObject* o, Action action);
    static void addEvent(engine::GameObject* o, engine::ui::EventTriggerType type, Action action);
};
