/*
 * Owns the actions and devices and runs the input step of the frame. Changes wait in one queue,
 * which Update drains entry by entry, evaluating the actions after each. Actions load on the first
 * lookup or update, and Reset drops them so that the next one loads them again. Everything lives
 * in the State in S(), including the set of switched-off maps, which both SetMapEnabled and
 * AddAction consult so that actions added later obey the switch.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <set>
#include <variant>

#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/loop.h"
#include "engine/core/paths.h"
#include "engine/input/input_script.h"
#include "engine/input/monkey.h"
#include "engine/input/pointer.h"

namespace engine::input {
namespace {
// Holds a bare pointer, so the device must outlive the entry; RemoveDevice purges the entries of a
// pad before destroying it.
struct ControlEvent {
    Device* device;
    std::string control;
    float value;
};
// The action must still exist when the entry is applied, which is why Reset empties the queue
// along with the actions.
struct ActionValueEvent {
    InputAction* action;
    std::optional<Vec2> value;
};
using Queued = std::variant<InputEvent, ControlEvent, ActionValueEvent>;

struct State {
    // Held by pointer so that an InputAction* given out stays valid while the vector grows, up to
    // the next Reset.
    std::vector<std::unique_ptr<InputAction>> actions;
    bool loaded = false;
    std::vector<std::unique_ptr<Device>> devices;
    Device* keyboard = nullptr;
    Device* mouse = nullptr;
    Device* virtualPad = nullptr;
    // Never null: starts at the virtual pad and falls back to it when the current pad is removed.
    Device* currentPad = nullptr;
    std::vector<Queued> queue;
    std::function<bool(Vec2)> overInterface;
    // std::less<> allows lookups by string_view without building a string.
    std::set<std::string, std::less<>> disabledMaps;
    // Set by SetMapEnabled and consumed by the next Update.
    bool reevaluate = false;
};
State& S() {
    static State s = [] {
        State st;
        st.devices.push_back(std::make_unique<Device>(Layout::Keyboard, "Keyboard"));
        st.devices.push_back(std::make_unique<Device>(Layout::Mouse, "Mouse"));
        st.devices.push_back(std::make_unique<Device>(Layout::Gamepad, "VirtualGamepad"));
        // These pointers survive the return of st: moving the vector moves the owners, not the
        // devices they own.
        st.keyboard = st.devices[0].get();
        st.mouse = st.devices[1].get();
        st.virtualPad = st.devices[2].get();
        st.currentPad = st.virtualPad;
        return st;
    }();
    return s;
}

// The value is of no interest; initialising it registers the input phase and the world reset with
// the loop.
[[maybe_unused]] const bool hooked = [] {
    Loop::AddHook(Phase::Input, [] { InputSystem::Update(); }, 0);
    Loop::AddResetHook([] { InputSystem::Reset(); });
    return true;
}();

// An unknown type is logged and treated as Button, so the action still exists for code that looks
// it up.
ActionType ParseType(const std::string& t, const std::string& where) {
    if (t == "Button") return ActionType::Button;
    if (t == "Value") return ActionType::Value;
    if (t == "PassThrough") return ActionType::PassThrough;
    Log::Error(where + ": unknown action type '" + t + "'");
    return ActionType::Button;
}

// Missing keys become empty strings, and an empty composite part later reads as 0.
Binding ParseBinding(const Json& j) {
    Binding b;
    b.path = j.value("path", std::string());
    b.composite = j.value("composite", std::string());
    b.up = j.value("up", std::string());
    b.down = j.value("down", std::string());
    b.left = j.value("left", std::string());
    b.right = j.value("right", std::string());
    b.negative = j.value("negative", std::string());
    b.positive = j.value("positive", std::string());
    return b;
}

Binding Path(const std::string& p) { return Binding{p, "", "", "", "", "", "", ""}; }
Binding Vector(const std::string& up, const std::string& down, const std::string& left, const std::string& right) {
    return Binding{"", "2DVector", up, down, left, right, "", ""};
}

// Matches map and name exactly and, unlike FindAction, does not trigger loading.
InputAction* Find(const std::string& map, const std::string& name) {
    for (auto& a : S().actions)
        if (a->name() == name && a->mapName() == map) return a.get();
    return nullptr;
}

// The interface keeps working with no action file at all.
void EnsureInterfaceMap() {
    // Each action is checked on its own: a file that defines only UI/Submit keeps its version and
    // gets the other two added.
    if (!Find("UI", "Navigate")) {
        auto& a = InputSystem::AddAction("UI", "Navigate", ActionType::PassThrough, true);
        a.SetBindings({Vector("<Keyboard>/upArrow", "<Keyboard>/downArrow", "<Keyboard>/leftArrow", "<Keyboard>/rightArrow"),
                       Path("<Gamepad>/dpad"), Path("<Gamepad>/leftStick")});
    }
    if (!Find("UI", "Submit")) {
        auto& a = InputSystem::AddAction("UI", "Submit", ActionType::Button, false);
        a.SetBindings({Path("<Keyboard>/enter"), Path("<Keyboard>/numpadEnter"), Path("<Keyboard>/space"),
                       Path("<Gamepad>/buttonSouth")});
    }
    if (!Find("UI", "Cancel")) {
        auto& a = InputSystem::AddAction("UI", "Cancel", ActionType::Button, false);
        a.SetBindings({Path("<Keyboard>/escape"), Path("<Gamepad>/buttonEast")});
    }
}

void EnsureLoaded() {
    if (S().loaded) return;
    // Set before the attempt, so a file that cannot be read is tried once and not again on every
    // lookup and frame.
    S().loaded = true;
    std::error_code ec;
    if (std::filesystem::exists(Paths::DataDir() / "input.json", ec)) InputSystem::LoadActions("input.json");
    EnsureInterfaceMap();
}

void EvaluateAll() {
    // The device list is taken once, so a whole pass reads the same set of devices.
    auto devices = InputSystem::Devices();
    // Callbacks may add actions: walk by index.
    for (std::size_t i = 0; i < S().actions.size(); ++i) S().actions[i]->Evaluate(devices);
}

// Keyboard and mouse input leaves the current pad as it was.
void MarkUsed(Device* d) {
    if (d && d->layout() == Layout::Gamepad) S().currentPad = d;
}
}  // namespace

InputAction* InputSystem::FindAction(std::string_view name) {
    EnsureLoaded();
    auto slash = name.find('/');
    // "Player/Move" is split at the first slash and must match both parts. A bare "Move" returns
    // the first action of that name in the order they were added, whatever its map.
    if (slash != std::string_view::npos) return Find(std::string(name.substr(0, slash)), std::string(name.substr(slash + 1)));
    for (auto& a : S().actions)
        if (a->name() == name) return a.get();
    return nullptr;
}

std::vector<InputAction*> InputSystem::Actions() {
    EnsureLoaded();
    std::vector<InputAction*> out;
    for (auto& a : S().actions) out.push_back(a.get());
    return out;
}

InputAction& InputSystem::AddAction(const std::string& map, const std::string& name, ActionType type, bool vector) {
    // An existing action of the same kind is returned as it is, bindings included. With another
    // kind it is overwritten in place, so pointers that code already holds stay valid.
    if (InputAction* a = Find(map, name)) {
        if (a->type() != type || a->isVector() != vector) {
            auto fresh = std::make_unique<InputAction>(map, name, type, vector);
            // Same object, new kind: keep the callbacks that code attached.
            fresh->started = a->started;
            fresh->performed = a->performed;
            fresh->canceled = a->canceled;
            *a = std::move(*fresh);
        }
        return *a;
    }
    S().actions.push_back(std::make_unique<InputAction>(map, name, type, vector));
    // The map may have been switched off before this action existed.
    S().actions.back()->SetEnabled(!S().disabledMaps.contains(map));
    return *S().actions.back();
}

void InputSystem::SetMapEnabled(std::string_view map, bool enabled) {
    auto& s = S();
    // True when the map is already in the wanted state: enabling one that is not in the set
    // compares true with true and returns. A map with no actions yet can be switched too.
    if (enabled == !s.disabledMaps.contains(map)) return;
    if (enabled)
        s.disabledMaps.erase(s.disabledMaps.find(map));
    else
        s.disabledMaps.emplace(map);
    for (auto& a : s.actions)
        if (a->mapName() == map) a->SetEnabled(enabled);
    // Left to the next Update so that no callback fires inside the caller of this method.
    s.reevaluate = true;
}

bool InputSystem::MapEnabled(std::string_view map) { return !S().disabledMaps.contains(map); }

bool InputSystem::LoadActions(const std::string& relativePath) {
    Json doc;
    try {
        doc = ReadDataJson(relativePath);
    } catch (const std::exception& e) {
        Log::Error(std::string("Cannot read input actions: ") + e.what());
        return false;
    }
    return LoadActionsFromJson(doc, relativePath);
}

bool InputSystem::LoadActionsFromJson(const Json& doc, const std::string& what) {
    // Marks data passed in directly as loaded, or the first lookup would still read input.json on
    // top of it.
    S().loaded = true;
    bool ok = true;
    try {
        for (const Json& map : doc.at("maps")) {
            std::string mapName = map.at("name").get<std::string>();
            for (const Json& aj : map.at("actions")) {
                std::string name = aj.at("name").get<std::string>();
                std::string where = what + ": " + mapName + "/" + name;
                ActionType type = ParseType(aj.value("type", std::string("Button")), where);
                // The default follows the type: Button for a Button, Axis for the others. Only
                // "Vector2" makes a vector action.
                std::string valueType = aj.value("valueType", std::string(type == ActionType::Button ? "Button" : "Axis"));
                if (valueType != "Button" && valueType != "Axis" && valueType != "Vector2") {
                    Log::Error(where + ": unknown value type '" + valueType + "'");
                    ok = false;
                }
                // Loading over existing actions merges: one already there keeps its callbacks,
                // while its bindings are replaced below.
                InputAction& a = AddAction(mapName, name, type, valueType == "Vector2");
                std::vector<Binding> bindings;
                for (const Json& bj : aj.value("bindings", Json::array())) {
                    Binding b = ParseBinding(bj);
                    Layout layout;
                    std::string control;
                    // Empty paths pass, since a composite has no path and a plain binding has no
                    // parts. A bad path turns the result false, but the binding stays in the list,
                    // where it contributes nothing when read.
                    auto check = [&](const std::string& p) {
                        if (!p.empty() && !ParseControlPath(p, layout, control)) {
                            Log::Error(where + ": bad control path '" + p + "'");
                            ok = false;
                        }
                    };
                    for (auto* p : {&b.path, &b.up, &b.down, &b.left, &b.right, &b.negative, &b.positive}) check(*p);
                    bindings.push_back(std::move(b));
                }
                a.SetBindings(std::move(bindings));
            }
        }
    } catch (const Json::exception& e) {
        // Actions read before the faulty entry stay in place.
        Log::Error(what + ": bad input action data: " + e.what());
        ok = false;
    }
    // Runs after a failure as well, so the interface has its actions either way.
    EnsureInterfaceMap();
    return ok;
}

Device& InputSystem::keyboard() { return *S().keyboard; }
Device& InputSystem::mouse() { return *S().mouse; }
Device& InputSystem::virtualGamepad() { return *S().virtualPad; }
Device& InputSystem::currentGamepad() { return *S().currentPad; }

Device* InputSystem::AddGamepad(const std::string& name) {
    S().devices.push_back(std::make_unique<Device>(Layout::Gamepad, name));
    Device* d = S().devices.back().get();
    // A new pad becomes current at once, before it has sent any input.
    S().currentPad = d;
    return d;
}

void InputSystem::RemoveDevice(Device* device) {
    auto& s = S();
    // The keyboard, the mouse and the virtual pad stay for good; the references returned by their
    // accessors rely on it.
    if (!device || device == s.keyboard || device == s.mouse || device == s.virtualPad) return;
    // The queue and currentPad must let go of the device before it is destroyed, as both hold bare
    // pointers to it.
    std::erase_if(s.queue, [device](const Queued& q) {
        if (auto* e = std::get_if<InputEvent>(&q)) return e->device == device;
        if (auto* c = std::get_if<ControlEvent>(&q)) return c->device == device;
        return false;
    });
    if (s.currentPad == device) s.currentPad = s.virtualPad;
    std::erase_if(s.devices, [device](auto& d) { return d.get() == device; });
    EvaluateAll();  // what the pad held is released
}

std::vector<Device*> InputSystem::Devices() {
    std::vector<Device*> out;
    for (auto& d : S().devices) out.push_back(d.get());
    return out;
}

void InputSystem::QueueEvent(InputEvent e) {
    // An event without a device is dropped here, so Update can dereference the pointer unchecked.
    if (e.device) S().queue.emplace_back(std::move(e));
}
void InputSystem::QueueControl(Device& device, std::string_view control, float value) {
    S().queue.emplace_back(ControlEvent{&device, std::string(control), value});
}
void InputSystem::QueueActionValue(InputAction& action, std::optional<Vec2> value) {
    S().queue.emplace_back(ActionValueEvent{&action, value});
}

void InputSystem::SetPointerOverInterface(std::function<bool(Vec2)> query) { S().overInterface = std::move(query); }
// False as long as no query has been set.
bool InputSystem::PointerOverInterface(Vec2 screen) { return S().overInterface && S().overInterface(screen); }

void InputSystem::Update() {
    EnsureLoaded();
    // The script ticks before the queue is taken, so the entries it queues take effect in this
    // same frame.
    InputScript::Tick();
    Monkey::Tick();
    if (S().reevaluate) {
        // Cleared before evaluating: a callback that switches a map sets it again, and that change
        // is picked up in the next frame.
        S().reevaluate = false;
        EvaluateAll();  // a map switched on or off: its actions follow what is held now
    }
    // Callbacks may queue more events; those wait for the next frame.
    auto queue = std::move(S().queue);
    S().queue.clear();
    for (auto& q : queue) {
        if (auto* e = std::get_if<InputEvent>(&q)) {
            e->ApplyTo(*e->device);
            MarkUsed(e->device);
        } else if (auto* c = std::get_if<ControlEvent>(&q)) {
            c->device->Write(c->control, c->value);
            MarkUsed(c->device);
        } else if (auto* a = std::get_if<ActionValueEvent>(&q)) {
            a->action->SetScriptValue(a->value);
        }
        // Evaluated after each entry, not once after the loop. With a key's press and release
        // queued in one frame, the actions see 1 and then 0 and fire both phases; a single pass at
        // the end would see only 0.
        EvaluateAll();
    }
}

// Destroys the actions, so an InputAction pointer kept from before must be looked up again. The
// devices remain, added pads included, with their controls cleared, and so does the interface
// query.
void InputSystem::Reset() {
    Monkey::Stop();  // before the queue and the actions go, so its releases go with them
    auto& s = S();
    s.queue.clear();
    s.actions.clear();
    s.disabledMaps.clear();
    s.reevaluate = false;
    s.loaded = false;
    for (auto& d : s.devices) d->Clear();
    s.currentPad = s.virtualPad;
    Pointers::Clear();
    InputScript::Stop();
}

}  // namespace engine::input
