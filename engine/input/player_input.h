#pragma once
// The scene's input bindings: per action, an event list that hears all three phases with the
// callback context (the data wires them to handler methods that take one). Other code reaches
// the actions through FindAction and attaches to their phases.
//   {"type": "PlayerInput", "fields": {"actionEvents": [
//       {"action": "Move", "event": [{"target": 5, "type": "PlayerInputHandler",
//                                     "method": "OnMoveInput", "dynamic": true}]}]}}
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/input_action.h"
#include "engine/reflect/event_list.h"

namespace engine::input {

class PlayerInput : public Component {
public:
    struct ActionEvent {
        std::string action;
        Event<CallbackContext> event;
    };
    std::vector<ActionEvent> actionEvents;

    InputAction* FindAction(const std::string& name) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Subscription {
        std::string action;
        int started = 0, performed = 0, canceled = 0;
    };
    std::vector<Subscription> subscriptions_;
};

}  // namespace engine::input

namespace engine {
template <> struct FieldIO<input::PlayerInput::ActionEvent> {
    static void Read(input::PlayerInput::ActionEvent& f, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("an action event must be an object");
            return;
        }
        f.action = j.value("action", std::string());
        if (j.contains("event")) FieldIO<Event<input::CallbackContext>>::Read(f.event, j["event"], ctx);
    }
    static void Copy(input::PlayerInput::ActionEvent& dst, const input::PlayerInput::ActionEvent& src, CopyContext& ctx) {
        dst.action = src.action;
        FieldIO<Event<input::CallbackContext>>::Copy(dst.event, src.event, ctx);
    }
    static bool FromArg(input::PlayerInput::ActionEvent&, const Arg&) { return false; }
    static Arg ToArg(const input::PlayerInput::ActionEvent&) { return {}; }
};
}  // namespace engine
