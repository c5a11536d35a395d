/*
 * Parses a JSON input script into entries sorted by frame and plays them back through the input
 * queues. Play builds a whole State aside and then swaps it in; Tick counts frames and hands each
 * due entry to Apply, which queues an action value, a control or a pointer event. One script runs
 * at a time, because everything shares the single State in S().
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <string>
#include <optional>
#include <vector>

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/input/input_system.h"
#include "engine/input/pointer.h"
#include "engine/render/backend.h"

namespace engine::input {
namespace {
enum class Kind { Action, Control, Pointer };
// The kind decides which fields count: name and value serve actions (a name) and controls (a
// path), pointer serves pointer entries only.
struct Entry {
    int frame = 1;
    Kind kind = Kind::Action;
    std::string name;
    std::optional<Vec2> value;
    PointerInput pointer;
};
struct State {
    std::vector<Entry> entries;  // sorted by frame, stable
    // Index of the first entry not yet applied.
    std::size_t next = 0;
    int elapsed = 0;
    bool playing = false;
    std::string what;
};
State& S() {
    static State s;
    return s;
}

// Brings the accepted forms to one type: true becomes (1, 0), 0.5 becomes (0.5, 0), [1, 0] is read
// as a vector, and null means no value. Whatever the conversion throws is caught per entry in
// Play.
std::optional<Vec2> ReadValue(const Json& j) {
    if (j.is_null()) return std::nullopt;
    if (j.is_boolean()) return Vec2{j.get<bool>() ? 1.0f : 0.0f, 0};
    if (j.is_number()) return Vec2{JsonToFloat(j), 0};
    return j.get<Vec2>();
}

void Apply(const Entry& e) {
    switch (e.kind) {
        case Kind::Action: {
            // Looked up when the entry is due, so a script may name an action that is added after
            // the script has started.
            InputAction* a = InputSystem::FindAction(e.name);
            if (!a) {
                Log::Error(S().what + ": frame " + std::to_string(e.frame) + ": no input action '" + e.name + "'");
                return;
            }
            InputSystem::QueueActionValue(*a, e.value);
            break;
        }
        case Kind::Control: {
            Layout layout;
            std::string control;
            // The result can be ignored: Play drops entries whose path does not parse.
            ParseControlPath(e.name, layout, control);
            // Gamepad paths go to the virtual pad, even while another pad is the current one.
            Device& d = layout == Layout::Keyboard ? InputSystem::keyboard()
                        : layout == Layout::Mouse  ? InputSystem::mouse()
                                                   : InputSystem::virtualGamepad();
            Vec2 v = e.value.value_or(Vec2{});
            if (d.IsVectorControl(control) && control != "dpad") {
                // One event carries both axes. Queued as two controls, they would have the actions
                // evaluated in between, with only half of the vector in place.
                auto ev = InputEvent::FromState(d);
                ev.WriteVector(control, v);
                InputSystem::QueueEvent(std::move(ev));
            } else {
                InputSystem::QueueControl(d, control, v.x);
            }
            break;
        }
        case Kind::Pointer: Pointers::Queue(e.pointer); break;
    }
}
}  // namespace

bool InputScript::PlayFile(const std::string& path) {
    std::filesystem::path p(path);
    // A relative path is tried from the working directory first and then under the data folder.
    if (p.is_relative()) {
        std::error_code ec;
        if (!std::filesystem::exists(p, ec)) p = Paths::DataDir() / p;
    }
    FileRead read = ReadWholeFile(p, FileKind::Data);
    if (!read) {
        Log::Error("Cannot read input script " + p.string() + ": " +
                   (read.status == FileRead::Status::Missing ? std::string("no such file") : read.error));
        return false;
    }
    Json doc;
    try {
        doc = ParseJson(read.text);
    } catch (const Json::exception& e) {
        Log::Error("Input script " + p.string() + " is not valid JSON: " + e.what());
        return false;
    }
    return Play(doc, path);
}

bool InputScript::Play(const Json& doc, const std::string& what) {
    // Filled aside, so the early returns below leave a script that is already playing untouched.
    State fresh;
    fresh.what = what;
    // An object without "events" gives an empty list. Both branches yield a temporary, whose life
    // the reference extends.
    const Json& list = doc.is_object() ? doc.value("events", Json::array()) : doc;
    if (!list.is_array()) {
        Log::Error(what + ": an input script is a list of entries");
        return false;
    }
    // Pointer positions written for a screen of another size are scaled to this one.
    Vec2 scale{1, 1};
    if (doc.is_object() && doc.contains("screen")) {
        Vec2 written;
        try {
            written = doc["screen"].get<Vec2>();
        } catch (const std::exception&) {
        }
        // A failed conversion leaves the default size and is reported here along with zero or
        // negative ones.
        if (!(written.x > 0 && written.y > 0)) {
            Log::Error(what + ": \"screen\" is the [width, height] the positions were written for");
            return false;
        }
        // Written for 960x540 and played on 1920x1080, the scale is (2, 2): position [480, 270]
        // becomes (960, 540).
        scale = {static_cast<float>(render::ScreenWidth()) / written.x, static_cast<float>(render::ScreenHeight()) / written.y};
    }
    bool ok = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& j = list[i];
        std::string at = what + ": entry " + std::to_string(i);
        // A bad entry is logged and left out while the others still play; the false result only
        // tells that something was dropped.
        try {
            Entry e;
            e.frame = std::max(1, IntOr(j, "frame", 1));
            if (j.contains("action")) {
                e.kind = Kind::Action;
                e.name = j["action"].get<std::string>();
                // A missing value reads as null and so rests the action.
                e.value = ReadValue(j.value("value", Json()));
            } else if (j.contains("control")) {
                e.kind = Kind::Control;
                e.name = j["control"].get<std::string>();
                Layout layout;
                std::string control;
                if (!ParseControlPath(e.name, layout, control)) throw std::runtime_error("bad control path '" + e.name + "'");
                e.value = ReadValue(j.value("value", Json()));
            } else if (j.contains("pointer")) {
                e.kind = Kind::Pointer;
                std::string phase = j["pointer"].get<std::string>();
                if (phase == "down")
                    e.pointer.phase = PointerPhase::Down;
                else if (phase == "up")
                    e.pointer.phase = PointerPhase::Up;
                else if (phase == "move")
                    e.pointer.phase = PointerPhase::Move;
                else
                    throw std::runtime_error("pointer must be down, move or up");
                e.pointer.id = IntOr(j, "id", kMousePointerId);
                e.pointer.button = IntOr(j, "button", 0);
                // at() throws when the position is missing, so an "up" needs one too.
                Vec2 p = j.at("position").get<Vec2>();
                e.pointer.position = Pointers::FromTopLeft({p.x * scale.x, p.y * scale.y});
            } else {
                throw std::runtime_error("an entry names an action, a control or a pointer");
            }
            fresh.entries.push_back(std::move(e));
        } catch (const std::exception& ex) {
            Log::Error(at + ": " + ex.what());
            ok = false;
        }
    }
    // Stability keeps the file order within a frame; a press and its release in the same frame
    // could otherwise swap.
    std::stable_sort(fresh.entries.begin(), fresh.entries.end(), [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    fresh.playing = true;
    S() = std::move(fresh);
    return ok;
}

void InputScript::Stop() { S() = State{}; }
bool InputScript::playing() { return S().playing; }

// The count goes up before the comparison, so the first Tick after Play is frame 1. playing()
// turns false in the Tick that hands over the last entry, and an empty script ends at its first
// Tick.
void InputScript::Tick() {
    State& s = S();
    if (!s.playing) return;
    ++s.elapsed;
    while (s.next < s.entries.size() && s.entries[s.next].frame <= s.elapsed) Apply(s.entries[s.next++]);
    if (s.next >= s.entries.size()) s.playing = false;
}

}  // namespace engine::input
