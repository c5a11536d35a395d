#pragma once
// What the interface's event system hands to handlers.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    // A handler that marks the event used tells the sender it was consumed.
    bool used = false;
    void Use() { used = true; }
    GameObject* selectedObject() const;
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// One pointer (the mouse, a touch or a scripted pointer). Positions are screen pixels from the
// bottom-left corner; canvas units are pixels divided by the canvas scale.
class PointerEventData : public BaseEventData {
public:
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vec2 position;
    Vec2 delta;            // movement since the last event of this pointer
    Vec2 pressPosition;
    double clickTime = 0;  // real clock
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    Ref<GameObject> pointerEnter;        // object under the pointer that got the enter event
    Ref<GameObject> pointerPress;        // object that got the press
    Ref<GameObject> pointerDrag;         // object that gets drag events
    Ref<GameObject> pointerCurrentRaycast;  // top-most raycast target under the pointer
    Ref<GameObject> rawPointerPress;
};

enum class MoveDirection { Left, Up, Right, Down, None };

class AxisEventData : public BaseEventData {
public:
    Vec2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

}  // namespace engine::ui
