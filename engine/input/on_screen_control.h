#pragma once
// On-screen controls: interface objects that feed a device control, so that the actions bound to
// that control see them as physical input. "<Gamepad>/..." paths write into the virtual gamepad,
// "<Keyboard>/..." into the keyboard. Each change is queued as an input event and applied at the
// next input update. A control that is switched off while held is released.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/input/device.h"
#include "engine/input/input_event.h"
#include "engine/ui/event_handlers.h"

namespace engine::input {

class OnScreenControl : public Component {
public:
    std::string controlPath;
    // Subclasses may keep their path elsewhere.
    virtual std::string ControlPath() const { return controlPath; }
    Device* targetDevice() const;

    void SendValueToControl(float value);
    void SendVector2ValueToControl(Vec2 value);
    void OnDisable() override;

private:
    bool StartEvent(InputEvent& event, std::string& control);
    bool held_ = false;
    bool vector_ = false;
};

// A button: 1 while pressed, 0 on release.
class OnScreenButton : public OnScreenControl, public ui::IPointerDownHandler, public ui::IPointerUpHandler {
public:
    void OnPointerDown(ui::PointerEventData& e) override;
    void OnPointerUp(ui::PointerEventData& e) override;
};

}  // namespace engine::input
