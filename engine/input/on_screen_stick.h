#pragma once
// The on-screen joystick: pressing and dragging inside its rectangle moves its handle up to
// movementRange canvas units from the centre; Horizontal and Vertical read -1..1. Release (or
// lifting the pointer) recentres it. With a control path (such as "<Gamepad>/leftStick") it also
// writes its value into that control of the virtual gamepad.
#include "engine/input/on_screen_control.h"
#include "engine/ui/rect_transform.h"

namespace engine::input {

class OnScreenStick : public OnScreenControl,
                      public ui::IPointerDownHandler,
                      public ui::IDragHandler,
                      public ui::IImmediateDrag,
                      public ui::IPointerUpHandler {
public:
    float movementRange = 100;
    float deadZone = 0;
    Ref<ui::RectTransform> handle;  // the first child's rectangle when not set

    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    Vec2 Direction() const { return value_; }
    void Release();

    void Awake() override;
    void OnPointerDown(ui::PointerEventData& e) override;
    void OnDrag(ui::PointerEventData& e) override;
    void OnPointerUp(ui::PointerEventData& e) override;

private:
    void MoveTo(Vec2 screen);
    Vec2 value_;
};

}  // namespace engine::input
