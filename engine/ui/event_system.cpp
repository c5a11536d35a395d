/*
 * Turns the frame's pointer events and navigation actions into handler calls on interface objects.
 * Process hands each pointer event to ProcessPointer, which finds the object hit and passes it to
 * the down, move or up step; these share one PointerEventData per pointer id, kept in pointers_
 * between events. Key actions then act on the single current selection. InFocus guards both roads,
 * so the innermost focus scope limits what pointers hit and keys reach.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/loop.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {
namespace {
// The initialiser is run for its side effect: it registers the frame and reset hooks and gives the
// input system a test for points over the interface. That test ignores focus scopes.
[[maybe_unused]] const bool hooked = [] {
    Loop::AddHook(Phase::Input, [] { EventSystem::current()->Process(); }, 10);
    Loop::AddResetHook([] { EventSystem::current()->Reset(); });
    input::InputSystem::SetPointerOverInterface([](Vec2 p) { return RaycastTop(p) != nullptr; });
    return true;
}();

std::vector<GameObject*> Chain(GameObject* o) {
    std::vector<GameObject*> out;
    for (; o; o = o->parent()) out.push_back(o);
    return out;
}

bool Contains(const std::vector<GameObject*>& v, GameObject* o) { return std::find(v.begin(), v.end(), o) != v.end(); }

// Lengths under 0.5 are a dead zone. The longer axis wins and a tie goes to the vertical: (0.7,
// 0.7) is Up, (0.6, -0.3) is Right.
MoveDirection DirectionOf(Vec2 v) {
    if (v.length() < 0.5f) return MoveDirection::None;
    if (std::abs(v.x) > std::abs(v.y)) return v.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return v.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}
Vec2 VectorOf(MoveDirection d) {
    switch (d) {
        case MoveDirection::Left: return {-1, 0};
        case MoveDirection::Right: return {1, 0};
        case MoveDirection::Up: return {0, 1};
        case MoveDirection::Down: return {0, -1};
        case MoveDirection::None: break;
    }
    return {};
}
}  // namespace

GameObject* BaseEventData::selectedObject() const { return EventSystem::current()->currentSelectedGameObject(); }

EventSystem* EventSystem::current() {
    static EventSystem es;
    return &es;
}

void EventSystem::PushFocusScope(GameObject* root) {
    if (!root) return;
    // Removing the root first means that pushing it again moves it to the top instead of listing
    // it twice.
    std::erase_if(scopes_, [root](const Ref<GameObject>& r) { return !r || r.get() == root; });
    scopes_.emplace_back(root);
    if (GameObject* sel = selected_.get(); sel && !InFocus(sel)) SetSelectedGameObject(nullptr);
}

void EventSystem::PopFocusScope(GameObject* root) {
    std::erase_if(scopes_, [root](const Ref<GameObject>& r) { return !r || r.get() == root; });
}

GameObject* EventSystem::focusScope() const {
    // Roots being destroyed are passed over, so the next scope out takes effect at once.
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
        if (GameObject* o = it->get(); o && !o->isDestroying()) return o;
    return nullptr;
}

bool EventSystem::InFocus(const GameObject* o) const {
    GameObject* scope = focusScope();
    if (!scope) return true;
    return o && (o == scope || o->IsChildOf(scope));
}

void EventSystem::SetSelectedGameObject(GameObject* o) {
    if (selecting_) {
        Log::Warning("A selection was asked for while one was being made; it is ignored");
        return;
    }
    if (o && !InFocus(o)) return;  // a modal screen keeps the selection to itself
    GameObject* old = selected_.get();
    if (o == old) return;
    selecting_ = true;
    BaseEventData e;
    // During deselect the current selection is still the old object; during select it is the new
    // one.
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(e); });
    selected_.reset(o);
    if (o) ExecuteEvents::Execute<ISelectHandler>(o, [&](ISelectHandler& h) { h.OnSelect(e); });
    selecting_ = false;
}

GameObject* EventSystem::RaycastTop(Vec2 screen) const { return ui::RaycastTop(screen); }

// Casts again at the pointer's last known position. An id with no record gives false, as for a
// touch that has been lifted.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return false;
    return ui::RaycastTop(it->second.position) != nullptr;
}

void EventSystem::EnterExit(PointerEventData& ev, GameObject* target) {
    GameObject* old = ev.pointerEnter.get();
    if (old == target) return;
    auto oldChain = Chain(old), newChain = Chain(target);
    // Ancestors shared by both chains hear nothing: between two rows of one panel, the rows get
    // exit and enter, the panel neither. A null target sends exit up the whole old chain.
    for (GameObject* o : oldChain) {
        if (Contains(newChain, o)) break;
        ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(ev); });
    }
    ev.pointerEnter.reset(target);
    for (GameObject* o : newChain) {
        if (Contains(oldChain, o)) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(ev); });
    }
}

void EventSystem::PointerDown(PointerEventData& ev, GameObject* hit) {
    ev.pressPosition = ev.position;
    // A new touch's record starts at (0, 0), so the delta from ProcessPointer would be a jump from
    // the corner.
    ev.delta = {};
    ev.eligibleForClick = true;
    ev.dragging = false;
    ev.used = false;
    EnterExit(ev, hit);
    // A press elsewhere than on the selection (or on nothing) drops the selection.
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
    // Dropped before the press handlers run, so a selection that one of them makes is kept.
    if (selectable != selected_.get()) SetSelectedGameObject(nullptr);

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(ev); });
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    double now = Time::unscaledTime();
    if (pressed && pressed == ev.pointerPress.get() && now - ev.clickTime < 0.3)
        ++ev.clickCount;
    else
        ev.clickCount = 1;
    ev.clickTime = now;
    ev.pointerPress.reset(pressed);
    ev.rawPointerPress.reset(hit);
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    ev.pointerDrag.reset(drag);
    if (drag && ExecuteEvents::CanHandle<IImmediateDrag>(drag)) {
        ev.dragging = true;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(ev); });
    }
}

void EventSystem::PointerMove(PointerEventData& ev, GameObject* hit) {
    const bool down = ev.pointerPress || ev.pointerDrag || ev.eligibleForClick;
    // Touches hover only while down; the mouse always.
    if (ev.pointerId == input::kMousePointerId || down) EnterExit(ev, hit);
    GameObject* drag = ev.pointerDrag.get();
    if (!drag) return;
    // Measured from the press, so slow movement adds up: with a threshold of 10, an offset of (6,
    // 6) is about 8.5 and waits, (8, 7) is about 10.6 and starts the drag.
    if (!ev.dragging && (ev.position - ev.pressPosition).length() >= dragThreshold) {
        ev.dragging = true;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(ev); });
    }
    if (!ev.dragging) return;
    // A drag taken by another object than the pressed one cancels the press's click.
    if (GameObject* pressed = ev.pointerPress.get(); pressed && pressed != drag) {
        // With pointerPress cleared after this, PointerUp sends no second up event and no click.
        // An object that is both pressed and dragged skips this step and can still be clicked.
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(ev); });
        ev.pointerPress.reset();
        ev.eligibleForClick = false;
    }
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(ev); });
}

void EventSystem::PointerUp(PointerEventData& ev, GameObject* hit) {
    GameObject* pressed = ev.pointerPress.get();
    if (pressed) ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(ev); });
    // The click needs the nearest click handler at the release point to be the object pressed, so
    // sliding off a button before letting go does not click it.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    if (pressed && pressed == clickHandler && ev.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(ev); });
    if (GameObject* drag = ev.pointerDrag.get(); drag && ev.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(ev); });
    ev.pointerPress.reset();
    ev.rawPointerPress.reset();
    ev.pointerDrag.reset();
    ev.dragging = false;
    ev.eligibleForClick = false;
    // A lifted finger hovers over nothing, so what it had entered gets exit; the mouse goes on
    // hovering.
    EnterExit(ev, ev.pointerId == input::kMousePointerId ? hit : nullptr);
}

void EventSystem::ProcessPointer(const input::PointerInput& in) {
    // Run for each event, as handlers of the one before may have changed the layout the raycast
    // depends on.
    LayoutGroup::ApplyAll();
    PointerEventData& ev = pointers_[in.id];
    ev.pointerId = in.id;
    ev.button = static_cast<PointerButton>(std::clamp(in.button, 0, 2));
    ev.delta = in.position - ev.position;
    ev.position = in.position;
    GameObject* hit = ui::RaycastTop(in.position);
    if (!InFocus(hit)) hit = nullptr;  // outside a modal screen is nothing to it
    ev.pointerCurrentRaycast.reset(hit);
    switch (in.phase) {
        case input::PointerPhase::Down: PointerDown(ev, hit); break;
        case input::PointerPhase::Move: PointerMove(ev, hit); break;
        case input::PointerPhase::Up:
            PointerUp(ev, hit);
            // ev refers to this map entry, so it is erased only once PointerUp is finished with
            // it.
            if (in.id != input::kMousePointerId) pointers_.erase(in.id);
            break;
    }
}

GameObject* EventSystem::SelectionInFocusOrFallback() {
    GameObject* sel = selected_.get();
    // A selected object that has gone inactive, say with its panel, counts as no selection.
    if (sel && sel->activeInHierarchy() && InFocus(sel)) return sel;
    GameObject* pick = fallbackSelection ? fallbackSelection() : nullptr;
    if (pick && InFocus(pick)) SetSelectedGameObject(pick);
    return nullptr;
}

void EventSystem::Navigate(MoveDirection dir) {
    if (dir == MoveDirection::None) return;
    GameObject* sel = SelectionInFocusOrFallback();
    if (!sel) return;
    AxisEventData e;
    e.moveDir = dir;
    e.moveVector = VectorOf(dir);
    ExecuteEvents::Execute<IMoveHandler>(sel, [&](IMoveHandler& h) { h.OnMove(e); });
}

void EventSystem::Submit() {
    if (GameObject* sel = SelectionInFocusOrFallback()) {
        BaseEventData e;
        ExecuteEvents::Execute<ISubmitHandler>(sel, [&](ISubmitHandler& h) { h.OnSubmit(e); });
    }
}

// Asks for no fallback: without a selection in focus, cancel does nothing. Otherwise the nearest
// object at or above the selection with a cancel handler gets it.
void EventSystem::CancelSelected() {
    if (GameObject* sel = selected_.get(); sel && InFocus(sel)) {
        BaseEventData e;
        ExecuteEvents::ExecuteHierarchy<ICancelHandler>(sel, [&](ICancelHandler& h) { h.OnCancel(e); });
    }
}

void EventSystem::NavigationFromActions() {
    using input::InputSystem;
    double now = Time::unscaledTime();
    if (input::InputAction* nav = InputSystem::FindAction("UI/Navigate")) {
        MoveDirection held = DirectionOf(nav->ReadVector2());
        // A tap shorter than a frame can leave held at None, but its direction still shows here.
        MoveDirection pressed = DirectionOf(nav->firstActuatedValueThisFrame());
        if (pressed != MoveDirection::None && pressed != heldDir_) {
            // A new direction this frame (even one pressed and released within it).
            Navigate(pressed);
            // Stores what is down now, not what was tapped: after such a tap it is None, so the
            // next tap the same way counts as new.
            heldDir_ = held;
            nextRepeat_ = now + repeatDelay;
        } else if (held != heldDir_) {
            heldDir_ = held;
            // Letting go only clears the held direction; changing to another moves at once and
            // restarts the delay.
            if (held != MoveDirection::None) {
                Navigate(held);
                nextRepeat_ = now + repeatDelay;
            }
        } else if (held != MoveDirection::None && now >= nextRepeat_) {
            Navigate(held);
            // Counted from now, so a long frame gives one step, not a burst. With the defaults, a
            // direction held from 10.0 s moves at about 10.0, 10.5, 10.6 and so on.
            nextRepeat_ = now + repeatRate;
        }
    }
    // Comes after navigation, so a submit in the same frame acts on the selection the move left.
    if (input::InputAction* submit = InputSystem::FindAction("UI/Submit"); submit && submit->WasPressedThisFrame()) Submit();
    if (input::InputAction* cancel = InputSystem::FindAction("UI/Cancel"); cancel && cancel->WasPressedThisFrame())
        CancelSelected();
}

void EventSystem::Process() {
    LayoutGroup::ApplyAll();
    for (const input::PointerInput& in : input::Pointers::Take()) ProcessPointer(in);
    if (sendNavigationEvents) NavigationFromActions();
    Selectable::RefreshAll();
}

void EventSystem::Reset() {
    // Cleared directly, so no deselect event goes out.
    selected_.reset();
    scopes_.clear();
    selecting_ = false;
    pointers_.clear();
    heldDir_ = MoveDirection::None;
    nextRepeat_ = 0;
    // These repeat the defaults in the class and must be changed together with them.
    dragThreshold = 10;
    repeatDelay = 0.5f;
    repeatRate = 0.1f;
    sendNavigationEvents = true;
}

}  // namespace engine::ui
