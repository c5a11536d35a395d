/*
 * Each Tick ages the held actions and rests those that have run out, then may press another
 * action, move the pointer or toggle its button. Everything goes through the InputSystem and
 * Pointers queues. All state sits in one static object that Start rebuilds and Stop clears, so
 * Tick does nothing while stopped. The order of the random draws is part of the result: adding,
 * removing or moving a draw changes the input that follows for a given seed.
 */
#include "engine/input/monkey.h"

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/pointer.h"

namespace engine::input {
namespace {
struct Held {
    std::string action;
    int framesLeft = 0;
};
struct State {
    bool running = false;
    std::mt19937_64 random;
    Vec2 screen{960, 540};
    std::vector<Held> held;
    Vec2 pointer;
    bool pointerDown = false;
    std::uint64_t events = 0;
};
State& S() {
    static State s;
    return s;
}

float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(S().random); }
int Between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(S().random); }
bool Chance(float p) { return Uniform(0, 1) < p; }

void QueuePointer(PointerPhase phase) {
    PointerInput e;
    e.id = kMousePointerId;
    e.phase = phase;
    e.position = S().pointer;
    Pointers::Queue(e);
    ++S().events;
}
}  // namespace

void Monkey::Start(std::uint64_t seed, Vec2 screenSize) {
    State& s = S();
    s = State{};
    s.running = true;
    s.random.seed(seed);
    s.screen = screenSize;
    s.pointer = screenSize * 0.5f;
}

void Monkey::Stop() {
    // Whatever it still holds is let go.
    for (const Held& h : S().held)
        if (InputAction* a = InputSystem::FindAction(h.action)) InputSystem::QueueActionValue(*a, std::nullopt);
    // The release has to be queued before the reset, because QueuePointer reads the pointer
    // position from the state. The reset also takes the event count back to 0.
    if (S().pointerDown) QueuePointer(PointerPhase::Up);
    S() = State{};
}
bool Monkey::running() { return S().running; }
std::uint64_t Monkey::eventsQueued() { return S().events; }

void Monkey::Tick() {
    State& s = S();
    if (!s.running) return;
    // Releases of holds that ran out; an action that has gone is simply forgotten.
    for (auto it = s.held.begin(); it != s.held.end();) {
        // New holds are appended after this loop, so a hold of 1 drawn in this Tick is released by
        // the next one.
        if (--it->framesLeft > 0) {
            ++it;
            continue;
        }
        if (InputAction* a = InputSystem::FindAction(it->action)) {
            InputSystem::QueueActionValue(*a, std::nullopt);
            ++s.events;
        }
        it = s.held.erase(it);
    }
    std::vector<InputAction*> actions = InputSystem::Actions();
    if (!actions.empty() && Chance(0.15f)) {
        InputAction* a = actions[static_cast<std::size_t>(Between(0, static_cast<int>(actions.size()) - 1))];
        bool already = false;
        // One hold per action name: with two, the first to run out would rest the action while the
        // other still counted.
        for (const Held& h : s.held) already = already || h.action == a->name();
        if (!already) {
            Vec2 value{1, 0};
            if (a->isVector()) {
                // The random angle gives a direction of length 1; other actions keep x = 1.
                float angle = Uniform(0, 2 * kPi);
                value = {std::cos(angle), std::sin(angle)};
            }
            InputSystem::QueueActionValue(*a, value);
            ++s.events;
            // Mostly taps, sometimes long holds.
            s.held.push_back({a->name(), Chance(0.7f) ? Between(1, 6) : Between(10, 120)});
        }
    }
    if (Chance(0.1f)) {
        s.pointer = {Uniform(0, s.screen.x), Uniform(0, s.screen.y)};
        QueuePointer(PointerPhase::Move);
    }
    if (Chance(0.04f)) {
        s.pointerDown = !s.pointerDown;
        QueuePointer(s.pointerDown ? PointerPhase::Down : PointerPhase::Up);
    }
}

}  // namespace engine::input
