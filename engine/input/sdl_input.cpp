/*
 * SDL events enter through HandleSdlEvent, which the render backend calls as a listener. Keys,
 * mouse buttons and controllers become InputSystem events, touches become pointer events, and
 * mouse events can feed both. Controllers are opened when SDL reports them and looked up by
 * joystick instance id afterwards; fingers get small ids that last until they lift. Controller
 * support starts from an input-phase hook, because the renderer may not be ready when the listener
 * is registered.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/core/loop.h"
#include "engine/input/input_system.h"
#include "engine/input/pointer.h"
#include "engine/render/backend.h"

namespace engine::input {
namespace {
// The controller is opened when the pad is added and closed when it is removed; the device is the
// InputSystem gamepad its input is written to.
struct Pad {
    SDL_GameController* controller;
    Device* device;
};
struct State {
    std::map<SDL_JoystickID, Pad> pads;
    // SDL finger id to the pointer id the interface sees, for fingers now down.
    std::map<SDL_FingerID, int> fingers;
    bool controllersStarted = false;
};
State& S() {
    static State s;
    return s;
}

const char* ButtonName(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "buttonSouth";
        case SDL_CONTROLLER_BUTTON_B: return "buttonEast";
        case SDL_CONTROLLER_BUTTON_X: return "buttonWest";
        case SDL_CONTROLLER_BUTTON_Y: return "buttonNorth";
        case SDL_CONTROLLER_BUTTON_BACK: return "select";
        case SDL_CONTROLLER_BUTTON_START: return "start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "leftStickPress";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "rightStickPress";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "leftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rightShoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpad/up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpad/down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpad/left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpad/right";
        default: return nullptr;
    }
}

// Radial dead zone: below 0.125 is rest, above 0.925 is full.
Vec2 StickValue(SDL_GameController* c, SDL_GameControllerAxis ax, SDL_GameControllerAxis ay) {
    // SDL stick axes grow downwards, so y is negated to make up positive.
    Vec2 v{SDL_GameControllerGetAxis(c, ax) / 32767.0f, -SDL_GameControllerGetAxis(c, ay) / 32767.0f};
    float m = v.length();
    if (m < 0.125f) return {};
    // A length of 0.525 gives 0.4 / 0.8 = 0.5. Scaling the whole vector keeps its direction, and
    // the cap holds diagonals to length 1.
    float scaled = std::min(1.0f, (m - 0.125f) / (0.925f - 0.125f));
    return v * (scaled / m);
}

void StartControllers() {
    // Runs as a hook, so it tries again until the renderer is ready; the flag then keeps the
    // subsystem from being started twice.
    if (S().controllersStarted || !render::IsReady() || render::IsHeadless()) return;
    S().controllersStarted = true;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // connected pads then arrive as device-added events
}

// Window coordinates (y down) to screen pixels (y up); they differ in scale on a high-density display.
Vec2 ScreenPoint(float x, float y) {
    float k = render::PixelsPerPoint();
    // With 2 pixels per point and a screen height of 1600, window point (100, 50) becomes (200,
    // 1500).
    return {x * k, static_cast<float>(render::ScreenHeight()) - y * k};
}

int FingerId(SDL_FingerID f, bool create) {
    auto& fingers = S().fingers;
    if (auto it = fingers.find(f); it != fingers.end()) return it->second;
    // Motion or release of a finger with no recorded press. The value differs from the mouse's -1,
    // and the caller drops negative ids.
    if (!create) return -2;
    auto taken = [&](int id) {
        for (auto& [k, v] : fingers)
            if (v == id) return true;
        return false;
    };
    // The lowest free id is used: with 0 and 2 down, the next finger gets 1.
    int id = 0;
    while (taken(id)) ++id;
    fingers[f] = id;
    return id;
}

// The initialiser registers the listener and the hook as a side effect; the value itself is not
// needed.
[[maybe_unused]] const bool hooked = [] {
    render::AddEventListener(HandleSdlEvent);
    Loop::AddHook(Phase::Input, StartControllers, -10);
    return true;
}();
}  // namespace

const char* KeyControlName(int k) {
    static const std::map<int, const char*> names = {
        {SDLK_SPACE, "space"}, {SDLK_RETURN, "enter"}, {SDLK_KP_ENTER, "numpadEnter"}, {SDLK_ESCAPE, "escape"},
        {SDLK_TAB, "tab"}, {SDLK_BACKSPACE, "backspace"}, {SDLK_UP, "upArrow"}, {SDLK_DOWN, "downArrow"},
        {SDLK_LEFT, "leftArrow"}, {SDLK_RIGHT, "rightArrow"}, {SDLK_LSHIFT, "leftShift"}, {SDLK_RSHIFT, "rightShift"},
        {SDLK_LCTRL, "leftCtrl"}, {SDLK_RCTRL, "rightCtrl"}, {SDLK_LALT, "leftAlt"}, {SDLK_RALT, "rightAlt"},
        {SDLK_F1, "f1"}, {SDLK_F2, "f2"}, {SDLK_F3, "f3"}, {SDLK_F4, "f4"}, {SDLK_F5, "f5"}, {SDLK_F6, "f6"},
        {SDLK_F7, "f7"}, {SDLK_F8, "f8"}, {SDLK_F9, "f9"}, {SDLK_F10, "f10"}, {SDLK_F11, "f11"}, {SDLK_F12, "f12"},
    };
    static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // SDL letter and digit keycodes are consecutive, so the difference is the table index: SDLK_d
    // - SDLK_a is 3, giving "d".
    if (k >= SDLK_a && k <= SDLK_z) return letters[k - SDLK_a];
    if (k >= SDLK_0 && k <= SDLK_9) return digits[k - SDLK_0];
    auto it = names.find(k);
    return it == names.end() ? "" : it->second;
}

void HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so holding a key gives a single press.
            if (e.key.repeat) return;
            const char* name = KeyControlName(e.key.keysym.sym);
            if (*name) InputSystem::QueueControl(InputSystem::keyboard(), name, e.type == SDL_KEYDOWN ? 1.0f : 0.0f);
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // touches arrive as finger events
            Vec2 p = ScreenPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            Pointers::Queue({kMousePointerId, PointerPhase::Move, p, 0});
            auto ev = InputEvent::FromState(InputSystem::mouse());
            ev.WriteVector("position", p);
            InputSystem::QueueEvent(std::move(ev));
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            const char* control = button == 0 ? "leftButton" : button == 1 ? "rightButton" : "middleButton";
            Vec2 p = ScreenPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // The interface gets every press and release here. The mouse device misses presses
            // over the interface but still gets releases there, so a drag that began in the game
            // and ends over the interface does not leave the button down.
            Pointers::Queue({kMousePointerId, down ? PointerPhase::Down : PointerPhase::Up, p, button});
            // A press on the interface is the interface's, not the game's.
            if (!down || !InputSystem::PointerOverInterface(p))
                InputSystem::QueueControl(InputSystem::mouse(), control, down ? 1.0f : 0.0f);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return;
            // SDL gives finger positions as fractions of the window, y down: (0.25, 0.25) on an
            // 800 by 600 screen is (200, 450).
            Vec2 p{e.tfinger.x * render::ScreenWidth(), (1.0f - e.tfinger.y) * render::ScreenHeight()};
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            Pointers::Queue({id, phase, p, 0});
            // The id is freed only after the Up event carries it, and the next finger may then
            // reuse it.
            if (e.type == SDL_FINGERUP) S().fingers.erase(e.tfinger.fingerId);
            return;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) return;
            // In the added event "which" is a device index, but in the later events it is the
            // instance id, so the map is keyed by the latter.
            SDL_JoystickID jid = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (S().pads.count(jid)) {
                // SDL counts opens of the same controller, so this close balances the extra open
                // and the stored handle stays valid.
                SDL_GameControllerClose(c);
                return;
            }
            const char* name = SDL_GameControllerName(c);
            S().pads[jid] = {c, InputSystem::AddGamepad(name ? name : "Gamepad")};
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = S().pads.find(e.cdevice.which);
            if (it == S().pads.end()) return;
            // The device and the handle are both reached through the map entry, so it is erased
            // last.
            InputSystem::RemoveDevice(it->second.device);
            SDL_GameControllerClose(it->second.controller);
            S().pads.erase(it);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = S().pads.find(e.cbutton.which);
            const char* name = ButtonName(e.cbutton.button);
            // Buttons without a name here are ignored, as are pads that were never added.
            if (it == S().pads.end() || !name) return;
            InputSystem::QueueControl(*it->second.device, name, e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = S().pads.find(e.caxis.which);
            if (it == S().pads.end()) return;
            SDL_GameController* c = it->second.controller;
            auto ev = InputEvent::FromState(*it->second.device);
            // The event reports a single axis, but the radial dead zone needs x and y together, so
            // both sticks and both triggers are read afresh.
            ev.WriteVector("leftStick", StickValue(c, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY));
            ev.WriteVector("rightStick", StickValue(c, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY));
            // Triggers run from 0 to 32767, giving 0 to 1 with no dead zone.
            ev.Write("leftTrigger", SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) / 32767.0f);
            ev.Write("rightTrigger", SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) / 32767.0f);
            InputSystem::QueueEvent(std::move(ev));
            return;
        }
        default: return;
    }
}

}  // namespace engine::input
