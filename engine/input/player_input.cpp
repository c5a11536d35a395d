/*
 * While enabled, each entry of actionEvents whose action exists has one forwarding callback on all
 * three phases of that action. The ids returned by Add are kept in subscriptions_ so that
 * OnDisable can remove exactly those callbacks.
 */
#include "engine/input/player_input.h"

#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/reflect/registry.h"

namespace engine::input {

InputAction* PlayerInput::FindAction(const std::string& name) const { return InputSystem::FindAction(name); }

void PlayerInput::OnEnable() {
    for (std::size_t i = 0; i < actionEvents.size(); ++i) {
        InputAction* a = InputSystem::FindAction(actionEvents[i].action);
        if (!a) {
            Log::Error(gameObject()->path() + ": PlayerInput: no input action '" + actionEvents[i].action + "'");
            continue;
        }
        // The callback holds a Ref and an index, not a pointer to the entry, since the vector may
        // move or shrink; both are checked on every call.
        Ref<PlayerInput> self(this);
        auto forward = [self, i](const CallbackContext& ctx) {
            PlayerInput* p = self.get();
            if (p && i < p->actionEvents.size()) p->actionEvents[i].event.Invoke(ctx);
        };
        subscriptions_.push_back({actionEvents[i].action, a->started.Add(forward), a->performed.Add(forward),
                                  a->canceled.Add(forward)});
    }
}

void PlayerInput::OnDisable() {
    for (auto& s : subscriptions_) {
        // Looked up again by name, so an action that no longer exists is skipped.
        if (InputAction* a = InputSystem::FindAction(s.action)) {
            a->started.Remove(s.started);
            a->performed.Remove(s.performed);
            a->canceled.Remove(s.canceled);
        }
    }
    subscriptions_.clear();
}

MIMIC_REGISTER(PlayerInput) { type.field("actionEvents", &PlayerInput::actionEvents); }

}  // namespace engine::input
