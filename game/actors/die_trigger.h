#pragma once
// An actor's death hook: the "Die" state fires OnHappen each time it is entered. Listeners come
// from data (experience givers, death handlers, spawner watchers) or are added by code.
#include "engine/core/component.h"
#include "engine/reflect/event_list.h"

namespace Combat {

class DieTrigger : public engine::Component {
public:
    engine::EventList OnHappen;

    void Trigger() { OnHappen.Invoke(); }
};

}  // namespace Combat
