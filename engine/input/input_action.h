#pragma once
// A named input action: bindings to device controls, a value (a button, an axis or a 2D vector),
// and the phases started / performed / canceled with their callbacks.
//   Button: pressed past 0.5 -> started and performed together; released -> canceled.
//   Value: leaves zero -> started and performed; every further change -> performed; back to zero
//          -> canceled.
//   PassThrough: performed on every change.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/reflect/field_io.h"

namespace engine::input {

class Device;
class InputAction;

enum class ActionType { Button, Value, PassThrough };
enum class ActionPhase { Waiting, Started, Performed, Canceled };

// One binding: a control path ("<Keyboard>/j", "<Gamepad>/leftStick") or a composite built from
// parts: "2DVector" (up, down, left, right) or "1DAxis" (negative, positive).
struct Binding {
    std::string path;
    std::string composite;
    std::string up, down, left, right;
    std::string negative, positive;
};

// What a callback sees: the action, the phase it fires for, the value and the control behind it.
struct CallbackContext {
    InputAction* action = nullptr;
    ActionPhase phase = ActionPhase::Waiting;
    Vec2 value;
    std::string control;  // empty for values set by an input script

    bool started() const { return phase == ActionPhase::Started; }
    bool performed() const { return phase == ActionPhase::Performed; }
    bool canceled() const { return phase == ActionPhase::Canceled; }
    template <class T> T ReadValue() const;
    bool ReadValueAsButton() const { return value.length() >= 0.5f; }
    const std::string& actionName() const;
};
template <> inline float CallbackContext::ReadValue<float>() const { return value.x; }
template <> inline Vec2 CallbackContext::ReadValue<Vec2>() const { return value; }
template <> inline bool CallbackContext::ReadValue<bool>() const { return ReadValueAsButton(); }

class CallbackList {
public:
    using Callback = std::function<void(const CallbackContext&)>;
    int Add(Callback cb);
    void Remove(int id);
    void Clear() { entries_.clear(); }
    int count() const { return static_cast<int>(entries_.size()); }
    void Fire(const CallbackContext& ctx) const;

private:
    std::vector<std::pair<int, Callback>> entries_;
};

class InputAction {
public:
    static constexpr float kPressPoint = 0.5f;

    InputAction(std::string map, std::string name, ActionType type, bool vector);
    const std::string& name() const { return name_; }
    const std::string& mapName() const { return map_; }
    std::string fullName() const { return map_ + "/" + name_; }
    ActionType type() const { return type_; }
    bool isVector() const { return vector_; }

    const std::vector<Binding>& bindings() const { return bindings_; }
    void SetBindings(std::vector<Binding> b) { bindings_ = std::move(b); }
    void AddBinding(Binding b) { bindings_.push_back(std::move(b)); }

    ActionPhase phase() const { return phase_; }
    template <class T> T ReadValue() const;
    float ReadFloat() const { return value_.x; }
    Vec2 ReadVector2() const { return value_; }
    bool IsPressed() const { return value_.length() >= kPressPoint; }
    bool inProgress() const { return phase_ == ActionPhase::Started || phase_ == ActionPhase::Performed; }
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;
    // The first non-zero value performed this frame (a press and release within one frame still
    // tells which way it went); zero when there was none.
    Vec2 firstActuatedValueThisFrame() const;

    CallbackList started, performed, canceled;

    // Loop side: a value set by an input script acts as one more binding (none or zero rests it).
    void SetScriptValue(std::optional<Vec2> v) { script_ = v; }
    void Evaluate(const std::vector<Device*>& devices);
    // A disabled action evaluates as if nothing were held (its map is switched off). A button
    // still held when its action is enabled again is no new press: it counts once released.
    void SetEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    // Back to rest without firing anything (world reset).
    void ResetState();

private:
    struct Source {
        Vec2 value;
        std::string control;
    };
    Source ReadBindings(const std::vector<Device*>& devices) const;
    void Fire(const CallbackList& list, ActionPhase phase);
    std::string map_, name_;
    ActionType type_;
    bool vector_;
    std::vector<Binding> bindings_;
    std::optional<Vec2> script_;
    bool enabled_ = true;
    bool heldThroughDisable_ = false;
    ActionPhase phase_ = ActionPhase::Waiting;
    Vec2 value_;
    std::string control_;
    int pressedFrame_ = -1, releasedFrame_ = -1, performedFrame_ = -1;
    int actuatedFrame_ = -1;
    Vec2 firstActuated_;
};
template <> inline float InputAction::ReadValue<float>() const { return value_.x; }
template <> inline Vec2 InputAction::ReadValue<Vec2>() const { return value_; }
template <> inline bool InputAction::ReadValue<bool>() const { return IsPressed(); }

}  // namespace engine::input

namespace engine {
// Event lists and methods by name can carry a callback context (the scene's input bindings call
// handler methods with it).
template <> struct FieldIO<input::CallbackContext> {
    static void Read(input::CallbackContext&, const Json&, LoadContext& ctx) { ctx.Error("a callback context is not data"); }
    static void Copy(input::CallbackContext& dst, const input::CallbackContext& src, CopyContext&) { dst = src; }
    static bool FromArg(input::CallbackContext& f, const Arg& a) {
        if (a.kind != ArgKind::Asset || a.assetType != std::type_index(typeid(input::CallbackContext)) || !a.asset)
            return false;
        f = *std::static_pointer_cast<input::CallbackContext>(a.asset);
        return true;
    }
    static Arg ToArg(const input::CallbackContext& f) { return Arg::Asset(std::make_shared<input::CallbackContext>(f)); }
};
}  // namespace engine
