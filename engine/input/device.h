#pragma once
// Input devices as sets of named controls with real values: a button is 0 or 1, a trigger 0..1, a
// stick or the d-pad two axes ("leftStick/x", "leftStick/y"; "dpad/up" ...). The keyboard, the
// mouse, the virtual gamepad of the on-screen controls and any real gamepads are devices.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"

namespace engine::input {

enum class Layout { Keyboard, Mouse, Gamepad };

class Device {
public:
    Device(Layout layout, std::string name) : layout_(layout), name_(std::move(name)) {}
    Layout layout() const { return layout_; }
    const std::string& name() const { return name_; }

    // A control's value: stored ones, plus those derived from a stick or the d-pad
    // ("leftStick/up" is the positive part of leftStick/y). Unknown controls read 0.
    float Read(std::string_view control) const;
    // Two-axis controls: "leftStick", "rightStick", "dpad", "position", "delta".
    Vec2 ReadVector(std::string_view control) const;
    bool IsVectorControl(std::string_view control) const;
    void Write(std::string_view control, float value);
    void Clear() { values_.clear(); }

    using State = std::unordered_map<std::string, float>;
    const State& state() const { return values_; }
    void SetState(State s) { values_ = std::move(s); }

private:
    float Stored(std::string_view control) const;
    Layout layout_;
    std::string name_;
    State values_;
};

// "<Gamepad>/buttonSouth" -> layout and control; false when the path names no known layout.
bool ParseControlPath(std::string_view path, Layout& layout, std::string& control);
const char* LayoutName(Layout layout);

}  // namespace engine::input
