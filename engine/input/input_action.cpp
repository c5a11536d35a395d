/*
 * Turns device readings into action values and phases, and runs the callbacks attached to them.
 * Evaluate is the centre: it takes the strongest source out of the bindings and the script value,
 * compares it with the value and phase left by the previous call, and fires the callback lists.
 * The frame stamps it leaves answer the ThisFrame queries by comparison with Time::frameCount(),
 * so nothing has to clear them when a frame ends.
 */
#include "engine/input/input_action.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/device.h"

namespace engine::input {

// The static empty string gives the returned reference something to point at when the context has
// no action.
const std::string& CallbackContext::actionName() const {
    static const std::string none;
    return action ? action->name() : none;
}

// The counter is shared by every CallbackList, so the ids within one list need not be consecutive.
int CallbackList::Add(Callback cb) {
    static int next = 1;
    entries_.emplace_back(next, std::move(cb));
    return next++;
}

// An unknown id removes nothing. A callback removed while Fire is running still gets that call,
// since Fire walks a copy.
void CallbackList::Remove(int id) {
    std::erase_if(entries_, [id](auto& e) { return e.first == id; });
}

void CallbackList::Fire(const CallbackContext& ctx) const {
    auto copy = entries_;  // callbacks may add or remove callbacks
    for (auto& [id, cb] : copy) {
        // Caught per callback, so one that throws stops neither the callbacks after it nor the
        // Evaluate that fired them.
        try {
            cb(ctx);
        } catch (const std::exception& e) {
            Log::Error("Failure in a callback of input action " + ctx.actionName() + ": " + e.what());
        } catch (...) {
            Log::Error("Failure in a callback of input action " + ctx.actionName());
        }
    }
}

InputAction::InputAction(std::string map, std::string name, ActionType type, bool vector)
    : map_(std::move(map)), name_(std::move(name)), type_(type), vector_(vector) {}

bool InputAction::WasPressedThisFrame() const { return pressedFrame_ == Time::frameCount(); }
bool InputAction::WasReleasedThisFrame() const { return releasedFrame_ == Time::frameCount(); }
bool InputAction::WasPerformedThisFrame() const { return performedFrame_ == Time::frameCount(); }
// firstActuated_ keeps its old value after its frame is over; only the frame stamp tells whether
// it still counts.
Vec2 InputAction::firstActuatedValueThisFrame() const {
    return actuatedFrame_ == Time::frameCount() ? firstActuated_ : Vec2{};
}

namespace {
float ReadPart(const std::vector<Device*>& devices, Layout want, const std::string& path) {
    Layout layout;
    std::string control;
    if (path.empty() || !ParseControlPath(path, layout, control) || layout != want) return 0;
    // Starting from 0 means a part never reads negative: two pads reading 0.2 and 0.7 give 0.7, a
    // lone -0.4 gives 0.
    float best = 0;
    for (Device* d : devices)
        if (d->layout() == layout) best = std::max(best, d->Read(control));
    return best;
}
// An empty or unparsable part reads as 0, so a composite may leave parts out.
float ReadPart(const std::vector<Device*>& devices, const std::string& path) {
    Layout layout;
    std::string control;
    if (!ParseControlPath(path, layout, control)) return 0;
    return ReadPart(devices, layout, path);
}
}  // namespace

InputAction::Source InputAction::ReadBindings(const std::vector<Device*>& devices) const {
    Source best;
    float bestMagnitude = 0;
    auto consider = [&](Vec2 v, const std::string& control) {
        // An axis competes by size and keeps its sign: -0.8 beats 0.5. The strict comparison
        // leaves a tie with the earlier binding, and with nothing held the control stays empty.
        float m = vector_ ? v.length() : std::abs(v.x);
        if (m > bestMagnitude) {
            bestMagnitude = m;
            best = {v, control};
        }
    };
    for (const Binding& b : bindings_) {
        if (b.composite == "2DVector") {
            // Opposite parts cancel, so left and right both at 1 give x = 0. Lengths up to 1 pass
            // unchanged, which keeps a partial tilt partial.
            Vec2 v{ReadPart(devices, b.right) - ReadPart(devices, b.left), ReadPart(devices, b.up) - ReadPart(devices, b.down)};
            if (v.length() > 1.0f) v = v.normalized();  // two keys at once give a unit diagonal
            // A non-vector action gets only the length, without direction. The control reported is
            // the up part, whichever part is held.
            consider(vector_ ? v : Vec2{v.length(), 0}, b.up);
        } else if (b.composite == "1DAxis") {
            float v = ReadPart(devices, b.positive) - ReadPart(devices, b.negative);
            consider({v, 0}, b.positive);
        } else {
            Layout layout;
            std::string control;
            if (!ParseControlPath(b.path, layout, control)) continue;
            for (Device* d : devices) {
                if (d->layout() != layout) continue;
                Vec2 v;
                if (d->IsVectorControl(control))
                    v = vector_ ? d->ReadVector(control) : Vec2{d->ReadVector(control).length(), 0};
                else
                    v = {d->Read(control), 0};
                consider(v, b.path);
            }
        }
    }
    return best;
}

void InputAction::Fire(const CallbackList& list, ActionPhase phase) {
    phase_ = phase;
    CallbackContext ctx{this, phase, value_, control_};
    list.Fire(ctx);
}

// Fires nothing itself: an action in progress is canceled by the next Evaluate, which then finds
// no source.
void InputAction::SetEnabled(bool enabled) {
    // Disabled with the button down: the press it was belongs to before the pause.
    if (!enabled && type_ == ActionType::Button && (inProgress() || value_.length() >= kPressPoint))
        heldThroughDisable_ = true;
    enabled_ = enabled;
}

void InputAction::Evaluate(const std::vector<Device*>& devices) {
    Source s = enabled_ ? ReadBindings(devices) : Source{};
    if (script_ && enabled_) {
        // A scripted value is one more source: the strongest one drives the action.
        Vec2 v = vector_ ? *script_ : Vec2{script_->x, 0};
        // On a tie the device wins. A winning script value carries an empty control name.
        if (v.length() > s.value.length()) s = {v, std::string()};
    }
    // Skipped while disabled, so the mark lasts through the pause. A button still reading 1 on
    // return is zeroed on each call until it reads below 0.5; the press after that counts.
    if (enabled_ && heldThroughDisable_) {
        if (s.value.length() >= kPressPoint) s = {};
        else heldThroughDisable_ = false;
    }
    const Vec2 before = value_;
    const float magnitude = s.value.length();
    const int frame = Time::frameCount();
    // Called before Fire, so callbacks can already query this frame's stamps. Only the first
    // non-zero value is kept: 1 followed by 0 in one frame leaves 1.
    auto notePerformed = [&] {
        performedFrame_ = frame;
        if (actuatedFrame_ != frame && value_.length() > 0) {
            actuatedFrame_ = frame;
            firstActuated_ = value_;
        }
    };
    switch (type_) {
        case ActionType::Button: {
            const bool pressed = magnitude >= kPressPoint;
            // The value follows the control even when no phase fires: 0.6 to 0.9 changes it
            // silently. control_ stays the one that began the press, so canceled names it too.
            value_ = s.value;
            if (!inProgress() && pressed) {
                control_ = s.control;
                pressedFrame_ = frame;
                Fire(started, ActionPhase::Started);
                notePerformed();
                Fire(performed, ActionPhase::Performed);
            } else if (inProgress() && !pressed) {
                releasedFrame_ = frame;
                Fire(canceled, ActionPhase::Canceled);
                // Callbacks see Canceled as the phase; the action rests at Waiting only after they
                // have run.
                phase_ = ActionPhase::Waiting;
            }
            break;
        }
        case ActionType::Value: {
            const bool actuated = magnitude > 0;
            value_ = s.value;
            if (!inProgress() && actuated) {
                control_ = s.control;
                pressedFrame_ = frame;
                Fire(started, ActionPhase::Started);
                notePerformed();
                Fire(performed, ActionPhase::Performed);
            } else if (inProgress() && actuated && !(before == value_)) {
                // The control may change mid-way, as when a stick overtakes a key; the action then
                // performs again instead of starting anew, provided the value differs.
                control_ = s.control;
                notePerformed();
                Fire(performed, ActionPhase::Performed);
            } else if (inProgress() && !actuated) {
                releasedFrame_ = frame;
                Fire(canceled, ActionPhase::Canceled);
                phase_ = ActionPhase::Waiting;
            }
            break;
        }
        case ActionType::PassThrough:
            value_ = s.value;
            // A return to zero is a change as well and performs with a zero value.
            if (!(before == value_)) {
                control_ = s.control;
                notePerformed();
                Fire(performed, ActionPhase::Performed);
            }
            break;
    }
}

void InputAction::ResetState() {
    phase_ = ActionPhase::Waiting;
    value_ = {};
    control_.clear();
    // Without this the next Evaluate would actuate the action again from the old script value.
    script_.reset();
    pressedFrame_ = releasedFrame_ = performedFrame_ = actuatedFrame_ = -1;
}

}  // namespace engine::input
