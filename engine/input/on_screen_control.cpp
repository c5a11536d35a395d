/*
 * Both senders build an event from the target device's state, overwrite the one control named by
 * the path and queue it. They also record whether the value was non-zero and whether it was a
 * vector, which OnDisable needs to send a matching rest value. With an invalid path nothing is
 * queued and the record stays as it was.
 */
#include "engine/input/on_screen_control.h"

#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/reflect/registry.h"

namespace engine::input {

Device* OnScreenControl::targetDevice() const {
    Layout layout;
    std::string control;
    if (!ParseControlPath(ControlPath(), layout, control)) return nullptr;
    switch (layout) {
        case Layout::Gamepad: return &InputSystem::virtualGamepad();
        case Layout::Keyboard: return &InputSystem::keyboard();
        case Layout::Mouse: return &InputSystem::mouse();
    }
    return nullptr;
}

// The event of the target device with its current state; false (with an error line) when the
// control path names no control.
bool OnScreenControl::StartEvent(InputEvent& event, std::string& control) {
    Layout layout;
    Device* d = targetDevice();
    // The path is parsed again because targetDevice returns only the device, while the senders
    // also need the control name.
    if (!d || !ParseControlPath(ControlPath(), layout, control)) {
        Log::Error(gameObject()->path() + ": on-screen control has no valid control path '" + ControlPath() + "'");
        return false;
    }
    event = InputEvent::FromState(*d);
    return true;
}

void OnScreenControl::SendValueToControl(float value) {
    InputEvent e;
    std::string control;
    if (!StartEvent(e, control)) return;
    e.Write(control, value);
    InputSystem::QueueEvent(std::move(e));
    // Any non-zero value counts as held, negative ones included.
    held_ = value != 0;
    vector_ = false;
}

void OnScreenControl::SendVector2ValueToControl(Vec2 value) {
    InputEvent e;
    std::string control;
    if (!StartEvent(e, control)) return;
    e.WriteVector(control, value);
    InputSystem::QueueEvent(std::move(e));
    held_ = value.sqrLength() != 0;
    vector_ = true;
}

void OnScreenControl::OnDisable() {
    // Sending zero clears held_, so disabling an already released control queues nothing.
    if (!held_) return;
    if (vector_)
        SendVector2ValueToControl({});
    else
        SendValueToControl(0);
}

void OnScreenButton::OnPointerDown(ui::PointerEventData&) { SendValueToControl(1); }
void OnScreenButton::OnPointerUp(ui::PointerEventData&) { SendValueToControl(0); }

MIMIC_REGISTER(OnScreenControl) { type.field("controlPath", &OnScreenControl::controlPath); }
MIMIC_REGISTER(OnScreenButton) { type.base<OnScreenControl>(); }

}  // namespace engine::input
