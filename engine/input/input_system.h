#pragma once
// The input system: devices, the actions read by name, and the event queue. Each frame's input
// phase applies the due entries of an input script, then every queued event in order; the actions
// are evaluated after each event, so a press and a release queued in one frame give both phases.
//
// Actions come from assets/input.json, read at first use:
//   {"maps": [{"name": "Player", "actions": [
//       {"name": "Move", "type": "Value", "valueType": "Vector2", "bindings": [
//           {"composite": "2DVector", "up": "<Keyboard>/w", "down": "<Keyboard>/s",
//            "left": "<Keyboard>/a", "right": "<Keyboard>/d"},
//           {"path": "<Gamepad>/leftStick"}]},
//       {"name": "Attack", "type": "Button", "bindings": [{"path": "<Keyboard>/j"}]}]}]}
// type: Button, Value or PassThrough; valueType: Button, Axis or Vector2. The interface's map "UI"
// (Navigate, Submit, Cancel) gets default bindings when the file does not define it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/device.h"
#include "engine/input/input_action.h"
#include "engine/input/input_event.h"
#include "engine/reflect/json.h"

namespace engine::input {

class InputSystem {
public:
    // "Move" (first map that has it) or "Player/Move". Null when there is no such action.
    static InputAction* FindAction(std::string_view name);
    static std::vector<InputAction*> Actions();
    // Adds an action, or returns the existing one of that map and name (its type is updated).
    static InputAction& AddAction(const std::string& map, const std::string& name, ActionType type, bool vector);
    // Reads an action file under the data folder; actions of the same name keep their callbacks.
    static bool LoadActions(const std::string& relativePath = "input.json");
    static bool LoadActionsFromJson(const Json& doc, const std::string& what);

    static Device& keyboard();
    static Device& mouse();
    // The gamepad the on-screen controls write into.
    static Device& virtualGamepad();
    // The gamepad that last received input (the virtual one until a real one is used).
    static Device& currentGamepad();
    static Device* AddGamepad(const std::string& name);
    static void RemoveDevice(Device* device);
    static std::vector<Device*> Devices();

    static void QueueEvent(InputEvent e);
    static void QueueControl(Device& device, std::string_view control, float value);
    // Sets an action's scripted value: one more source beside its bindings; none rests it.
    static void QueueActionValue(InputAction& action, std::optional<Vec2> value);

    // Whether a screen point (pixels, y up) lies over the interface: mouse presses there do not
    // reach the mouse-button bindings of game actions. Set by the interface toolkit.
    static void SetPointerOverInterface(std::function<bool(Vec2)> query);
    static bool PointerOverInterface(Vec2 screen);

    // A map switched off holds its actions at rest: a press in progress ends (canceled) and no
    // new one starts until it is switched on again. Takes effect at the next input phase, so the
    // callbacks fire there as every input callback does. All maps are on after a reset.
    static void SetMapEnabled(std::string_view map, bool enabled);
    static bool MapEnabled(std::string_view map);

    // Loop side (input phase).
    static void Update();
    static void Reset();
};

}  // namespace engine::input
