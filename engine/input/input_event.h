#pragma once
// A state event: a snapshot of one device's controls with values written into it, queued to be
// applied at the next input update. On-screen controls build one from the current gamepad's
// state and write their own control into it. Only the controls written after the snapshot are
// applied, so two events built in the same frame do not undo each other.
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/input/device.h"

namespace engine::input {

struct InputEvent {
    Device* device = nullptr;
    Device::State state;
    Device::State base;

    static InputEvent FromState(Device& d) { return {&d, d.state(), d.state()}; }
    void Write(std::string_view control, float value) {
        if (value == 0.0f)
            state.erase(std::string(control));
        else
            state[std::string(control)] = value;
    }
    void WriteVector(std::string_view control, Vec2 v) {
        std::string c(control);
        Write(c + "/x", v.x);
        Write(c + "/y", v.y);
    }
    float Read(const Device::State& s, const std::string& control) const {
        auto it = s.find(control);
        return it == s.end() ? 0.0f : it->second;
    }
    // Writes the changed controls into the device.
    void ApplyTo(Device& d) const {
        for (auto& [control, value] : state)
            if (Read(base, control) != value) d.Write(control, value);
        for (auto& [control, value] : base)
            if (!state.count(control)) d.Write(control, 0.0f);
    }
};

}  // namespace engine::input
