/*
 * Matches incoming interface events against the entry list and runs the callbacks in list order;
 * several entries may share one id.
 */
#include "engine/ui/event_trigger.h"

#include "engine/reflect/registry.h"

namespace engine::ui {

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType id, std::function<void(BaseEventData*)> action) {
    triggers.push_back({id, {}});
    triggers.back().callback.AddListener(std::move(action));
    // The reference points into the vector, so the next growth of triggers can invalidate it.
    return triggers.back();
}

void EventTrigger::Fire(EventTriggerType id, BaseEventData& e) {
    // Entries may be added while firing: walk by index over the ones present now.
    const std::size_t n = triggers.size();
    // The second bound ends the walk if a listener shrinks the list.
    for (std::size_t i = 0; i < n && i < triggers.size(); ++i)
        if (triggers[i].eventID == id) {
            // The copy stays alive if a listener grows the vector and moves its entries.
            TriggerEvent copy = triggers[i].callback;
            copy.Invoke(&e);
        }
}

MIMIC_REGISTER(EventTrigger) { type.field("triggers", &EventTrigger::triggers); }

}  // namespace engine::ui

namespace engine {
void FieldIO<ui::EventTrigger::Entry>::Read(ui::EventTrigger::Entry& f, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("an event trigger entry must be an object");
        return;
    }
    // Without this key the entry keeps its default, PointerClick.
    if (j.contains("eventID")) j["eventID"].get_to(f.eventID);
    if (j.contains("callback")) FieldIO<ui::TriggerEvent>::Read(f.callback, j["callback"], ctx);
}
}  // namespace engine
