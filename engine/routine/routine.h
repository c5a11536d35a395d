/*
 * Defines the coroutine type for routines and the objects they can co_await. An awaiter does not
 * wait by itself: it writes the kind of wait and its data into the coroutine's promise and
 * suspends, and the scheduler later reads the promise to decide when to resume. Routine owns the
 * coroutine frame until release hands it over, and RoutineHandle refers to a started routine by id
 * alone.
 */
#pragma once
// Resumable routines as C++20 coroutines. A routine belongs to the component that started it and
// ends when that component's object is destroyed or deactivated.
//
//   engine::Routine Blink() {
//       co_await engine::WaitForSeconds{0.5f};
//       co_await engine::NextFrame{};
//   }
//   StartRoutine(Blink());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until, While, FixedStep, Routine };

class Routine {
public:
    // The wait fields describe the current suspension, and which of them count depends on the
    // kind: until for the timed waits, condition for Until and While, awaited for Routine.
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        int frame = 0;
        std::uint64_t fixedStep = 0;
        std::uint64_t awaited = 0;
        std::function<bool()> condition;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Nothing of the body runs when the coroutine is called, so the scheduler can register it
        // with its owner first.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame alive, so done() and the stored error can
        // still be read. Whoever holds the handle must destroy it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Keeps the exception from leaving resume(); the scheduler takes it from here and reports
        // it.
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            // The frame held so far would leak if it were merely overwritten.
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // Gives up ownership: the caller must destroy the frame, and this object's destructor then
    // does nothing.
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Names one started routine; stays valid (reading as not running) after it ends.
struct RoutineHandle {
    // 0 names no routine; the scheduler's ids start at 1.
    std::uint64_t id = 0;
    bool running() const;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitBase {
    // Never ready, so even a wait of 0 seconds suspends.
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
void Arm(Routine::promise_type& p, WaitKind kind, double value);
}  // namespace detail

struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const { detail::Arm(h.promise(), WaitKind::NextFrame, 0); }
};
struct EndOfFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const { detail::Arm(h.promise(), WaitKind::EndOfFrame, 0); }
};
struct NextFixedStep : detail::WaitBase {
    void await_suspend(Routine::Handle h) const { detail::Arm(h.promise(), WaitKind::FixedStep, 0); }
};
// Scaled game seconds; a wait of 0 still yields one frame.
struct WaitForSeconds : detail::WaitBase {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const { detail::Arm(h.promise(), WaitKind::Seconds, seconds); }
};
struct WaitForSecondsRealtime : detail::WaitBase {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const { detail::Arm(h.promise(), WaitKind::RealSeconds, seconds); }
};
struct WaitUntil : detail::WaitBase {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    // A condition that already holds skips the suspension, and the routine goes on in the same
    // frame.
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) {
        detail::Arm(h.promise(), WaitKind::Until, 0);
        // Moved into the promise, where the scheduler tests it on later frames.
        h.promise().condition = std::move(condition);
    }
};
struct WaitWhile : detail::WaitBase {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h) {
        detail::Arm(h.promise(), WaitKind::While, 0);
        h.promise().condition = std::move(condition);
    }
};
// Waits for another started routine to end.
struct WaitRoutine : detail::WaitBase {
    RoutineHandle other;
    explicit WaitRoutine(RoutineHandle o) : other(o) {}
    // An empty handle or a routine that has already ended reads as not running, so there is no
    // wait.
    bool await_ready() const { return !other.running(); }
    void await_suspend(Routine::Handle h) const {
        detail::Arm(h.promise(), WaitKind::Routine, 0);
        h.promise().awaited = other.id;
    }
};

}  // namespace engine
