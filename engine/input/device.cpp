/*
 * Stores controls as floats by name and derives sticks, directions and vectors from them when
 * read. A missing entry reads as 0, and writing 0 erases the entry, so released controls do not
 * pile up. ParseControlPath turns text into the layout and the control name that Read takes.
 */
#include "engine/input/device.h"

#include <algorithm>

namespace engine::input {

float Device::Stored(std::string_view control) const {
    auto it = values_.find(std::string(control));
    return it == values_.end() ? 0.0f : it->second;
}

bool Device::IsVectorControl(std::string_view c) const {
    return c == "leftStick" || c == "rightStick" || c == "dpad" || c == "position" || c == "delta" || c == "scroll";
}

Vec2 Device::ReadVector(std::string_view c) const {
    std::string base(c);
    // The dpad is stored as four directions, so opposite ones cancel: left and right both at 1
    // give x 0.
    if (c == "dpad") return {Stored("dpad/right") - Stored("dpad/left"), Stored("dpad/up") - Stored("dpad/down")};
    return {Stored(base + "/x"), Stored(base + "/y")};
}

float Device::Read(std::string_view control) const {
    auto slash = control.rfind('/');
    if (slash != std::string_view::npos) {
        std::string_view base = control.substr(0, slash), part = control.substr(slash + 1);
        // Stick directions come from the axes: a stored x of -0.6 reads as 0.6 for left and 0 for
        // right. The names x and y are excluded because they are the stored entries themselves.
        if ((base == "leftStick" || base == "rightStick") && part != "x" && part != "y") {
            Vec2 v = ReadVector(base);
            if (part == "up") return std::max(0.0f, v.y);
            if (part == "down") return std::max(0.0f, -v.y);
            if (part == "left") return std::max(0.0f, -v.x);
            if (part == "right") return std::max(0.0f, v.x);
        }
    }
    // A vector read as one float gives its length, so a stick at (0.3, 0.4) reads 0.5 and the sign
    // is lost.
    if (IsVectorControl(control)) return ReadVector(control).length();
    return Stored(control);
}

void Device::Write(std::string_view control, float value) {
    if (value == 0.0f)
        values_.erase(std::string(control));
    else
        values_[std::string(control)] = value;
}

const char* LayoutName(Layout layout) {
    switch (layout) {
        case Layout::Keyboard: return "Keyboard";
        case Layout::Mouse: return "Mouse";
        case Layout::Gamepad: return "Gamepad";
    }
    return "?";
}

// "<Gamepad>/leftStick/up" gives Gamepad and "leftStick/up". Use the outputs only on true:
// "<Mouse>/" sets the layout and then fails on the empty control.
bool ParseControlPath(std::string_view path, Layout& layout, std::string& control) {
    if (path.size() < 3 || path.front() != '<') return false;
    auto close = path.find('>');
    if (close == std::string_view::npos || close + 1 >= path.size() || path[close + 1] != '/') return false;
    std::string_view name = path.substr(1, close - 1);
    if (name == "Keyboard")
        layout = Layout::Keyboard;
    else if (name == "Mouse")
        layout = Layout::Mouse;
    else if (name == "Gamepad")
        layout = Layout::Gamepad;
    else
        return false;
    control = std::string(path.substr(close + 2));
    return !control.empty();
}

}  // namespace engine::input
