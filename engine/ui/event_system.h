#pragma once
// The interface's event system (one per process): the current selection, the pointers, and
// directional navigation. Once a frame (input phase, after the input system) it takes the
// pointer events (mouse, touch and scripted pointers all take the same road), raycasts each to
// the top-most raycast target and sends down / up / click / enter / exit / drag events; then it
// reads the actions "UI/Navigate" (moves the selection, repeating while held), "UI/Submit"
// (clicks the selection: Enter, Space, gamepad A) and "UI/Cancel". Everything runs on the real
// clock, so menus work while game time is stopped.
#include <map>

#include "engine/core/game_object.h"
#include "engine/input/pointer.h"
#include "engine/ui/event_data.h"

namespace engine::ui {

class EventSystem {
public:
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends deselect to the old selection and select to the new one. A call made from within a
    // select or deselect handler is refused (with a warning), as it would recurse.
    void SetSelectedGameObject(GameObject* o);
    bool alreadySelecting() const { return selecting_; }

    // The top-most raycast target under a screen point (pixels, y up).
    GameObject* RaycastTop(Vec2 screen) const;
    // Whether the pointer (the mouse by default) is over a raycast target of the interface.
    bool IsPointerOverGameObject(int pointerId = input::kMousePointerId) const;

    float dragThreshold = 10;   // pixels before a press becomes a drag
    float repeatDelay = 0.5f;   // real seconds before a held direction repeats
    float repeatRate = 0.1f;    // real seconds between repeats
    bool sendNavigationEvents = true;

    // Direct feeding, for tests and tools; the loop feeds the same paths.
    void ProcessPointer(const input::PointerInput& e);
    void Navigate(MoveDirection dir);
    void Submit();
    void CancelSelected();

    // Loop side.
    void Process();
    void Reset();

private:
    void PointerDown(PointerEventData& ev, GameObject* hit);
    void PointerMove(PointerEventData& ev, GameObject* hit);
    void PointerUp(PointerEventData& ev, GameObject* hit);
    void EnterExit(PointerEventData& ev, GameObject* target);
    void NavigationFromActions();

    Ref<GameObject> selected_;
    bool selecting_ = false;
    std::map<int, PointerEventData> pointers_;
    MoveDirection heldDir_ = MoveDirection::None;
    double nextRepeat_ = 0;
};

}  // namespace engine::ui
