#pragma once
// The interface's event system (one per process): the current selection, the pointers, and
// directional navigation. Once a frame (input phase, after the input system) it takes the
// pointer events (mouse, touch and scripted pointers all take the same road), raycasts each to
// the top-most raycast target and sends down / up / click / enter / exit / drag events; then it
// reads the actions "UI/Navigate" (moves the selection, repeating while held), "UI/Submit"
// (clicks the selection: Enter, Space, gamepad A) and "UI/Cancel". Everything runs on the real
// clock, so menus work while game time is stopped.
//
// Focus scopes keep a modal screen's keys and clicks to itself: while one is set, a pointer that
// lands outside the innermost scope's subtree hits nothing, navigation moves only among the
// controls inside it, and nothing outside it can be selected, submitted or cancelled. A move or a
// submit that finds no selection (or one outside the scope) asks `fallbackSelection` for one and
// only selects it, so the first key press never clicks anything unseen.
#include <functional>
#include <map>
#include <vector>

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

    // Scopes nest: the last pushed live one is in force. Pushing drops a selection outside it;
    // popping removes that root wherever it stands (dead roots are forgotten on the way).
    void PushFocusScope(GameObject* root);
    void PopFocusScope(GameObject* root);
    GameObject* focusScope() const;
    // True when no scope is set, or `o` is the scope's root or lies under it.
    bool InFocus(const GameObject* o) const;
    // Picks the object to select when a key finds no selection in focus; none leaves it empty.
    // Configuration, kept across resets.
    std::function<GameObject*()> fallbackSelection;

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
    // The selection when it is in focus; otherwise selects the fallback and gives none.
    GameObject* SelectionInFocusOrFallback();

    Ref<GameObject> selected_;
    std::vector<Ref<GameObject>> scopes_;
    bool selecting_ = false;
    std::map<int, PointerEventData> pointers_;
    MoveDirection heldDir_ = MoveDirection::None;
    double nextRepeat_ = 0;
};

}  // namespace engine::ui
