/*
 * Turns one component into a receiver for many interface events, so that behaviour can be attached
 * as data instead of as a new handler class. The event sender reaches it through the handler
 * interfaces; each override passes its data and its own id to Fire, which runs the entries with
 * that id. Entries come from JSON through the FieldIO code at the end, or from code through
 * AddEntry. Both end up in the same public vector, so its order is the order of the calls.
 */
#pragma once
// Event lists per interface event on one object: pointer enter / exit / down / up / click, drag,
// select, deselect, move, submit, cancel... Each entry's list gets the event's data.
//   {"type": "EventTrigger", "fields": {"triggers": [
//       {"eventID": "Select", "callback": [{"target": 3, "type": "Door", "method": "Open"}]}]}}
#include <functional>
#include <vector>

#include "engine/reflect/enum_json.h"
#include "engine/reflect/event_list.h"
#include "engine/ui/event_handlers.h"

namespace engine::ui {

// Data written with EventTriggerType uses the names in the table below, so a new value needs a row
// there as well.
enum class EventTriggerType {
    PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4, Drag = 5, Drop = 6,
    Scroll = 7, UpdateSelected = 8, Select = 9, Deselect = 10, Move = 11, InitializePotentialDrag = 12,
    BeginDrag = 13, EndDrag = 14, Submit = 15, Cancel = 16
};
MIMIC_ENUM_NAMES(EventTriggerType, {EventTriggerType::PointerEnter, "PointerEnter"},
                 {EventTriggerType::PointerExit, "PointerExit"}, {EventTriggerType::PointerDown, "PointerDown"},
                 {EventTriggerType::PointerUp, "PointerUp"}, {EventTriggerType::PointerClick, "PointerClick"},
                 {EventTriggerType::Drag, "Drag"}, {EventTriggerType::Drop, "Drop"}, {EventTriggerType::Scroll, "Scroll"},
                 {EventTriggerType::UpdateSelected, "UpdateSelected"}, {EventTriggerType::Select, "Select"},
                 {EventTriggerType::Deselect, "Deselect"}, {EventTriggerType::Move, "Move"},
                 {EventTriggerType::InitializePotentialDrag, "InitializePotentialDrag"},
                 {EventTriggerType::BeginDrag, "BeginDrag"}, {EventTriggerType::EndDrag, "EndDrag"},
                 {EventTriggerType::Submit, "Submit"}, {EventTriggerType::Cancel, "Cancel"})

using TriggerEvent = Event<BaseEventData*>;

// ExecuteEvents finds handlers by dynamic_cast and doesn't look at the entries. An enabled trigger
// therefore counts as handling each of these events even when its list is empty, and a search up
// the parents for a click handler stops at this object.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
public:
    struct Entry {
        // An entry that names no event listens for clicks.
        EventTriggerType eventID = EventTriggerType::PointerClick;
        TriggerEvent callback;
    };
    std::vector<Entry> triggers;

    // Adds an entry whose list runs `action` (code listeners; no data entry).
    Entry& AddEntry(EventTriggerType id, std::function<void(BaseEventData*)> action);

    // Listeners get the address of the sender's data as a BaseEventData pointer, not a copy. A
    // change made by one is seen by the next, and one that needs pointer or axis details has to
    // cast down.
    void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
    void OnSelect(BaseEventData& e) override { Fire(EventTriggerType::Select, e); }
    void OnDeselect(BaseEventData& e) override { Fire(EventTriggerType::Deselect, e); }
    void OnMove(AxisEventData& e) override { Fire(EventTriggerType::Move, e); }
    void OnSubmit(BaseEventData& e) override { Fire(EventTriggerType::Submit, e); }
    void OnCancel(BaseEventData& e) override { Fire(EventTriggerType::Cancel, e); }

private:
    void Fire(EventTriggerType id, BaseEventData& e);
};

}  // namespace engine::ui

namespace engine {
// Event data exists only while an event is being sent, so it has no stored form. Reading it from
// an argument succeeds with null, and a method called that way must accept null.
template <> struct FieldIO<ui::BaseEventData*> {
    static bool FromArg(ui::BaseEventData*& f, const Arg&) {
        f = nullptr;
        return true;
    }
    static Arg ToArg(ui::BaseEventData*) { return {}; }
};
template <> struct FieldIO<ui::EventTrigger::Entry> {
    static void Read(ui::EventTrigger::Entry& f, const Json& j, LoadContext& ctx);
    static void Copy(ui::EventTrigger::Entry& dst, const ui::EventTrigger::Entry& src, CopyContext& ctx) {
        dst.eventID = src.eventID;
        // The list is copied through its own FieldIO so that the copy context reaches it; plain
        // assignment would bypass that.
        FieldIO<ui::TriggerEvent>::Copy(dst.callback, src.callback, ctx);
    }
    // Whole entries can't be passed as call arguments: reading one is refused and writing one
    // gives an empty argument.
    static bool FromArg(ui::EventTrigger::Entry&, const Arg&) { return false; }
    static Arg ToArg(const ui::EventTrigger::Entry&) { return {}; }
};
}  // namespace engine
