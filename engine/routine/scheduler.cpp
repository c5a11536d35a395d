/*
 * Runs routines and delayed method calls for components, out of one shared state. Start registers
 * a routine and runs it to its first wait; after that the three phase entry points each call Tick,
 * which resumes the routines whose wait is over in that phase. AfterUpdate then also runs the
 * delayed calls that are due. Callbacks may start, stop or cancel things while a pass is under
 * way, so stopping and cancelling first only set marks, and removal leaves alone a routine that is
 * still executing.
 */
#include "engine/routine/scheduler.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/reflect/registry.h"

namespace engine {
namespace {
struct Entry {
    std::uint64_t id;
    Ref<Component> owner;
    // Only compared, never followed, so an owner's entries can be found even when the reference no
    // longer gives the component.
    const Component* ownerAddress;
    Routine::Handle handle;
    bool stopped = false;
    // True while the body is on the call stack; its frame must not be destroyed or resumed then.
    bool running = false;
};
struct DelayedCall {
    std::uint64_t id;
    Ref<Component> owner;
    const Component* ownerAddress;
    std::string method;
    double due;
    // Seconds between repeats; a negative value means the call runs once.
    float rate;
    bool cancelled = false;
    bool resolved = false;                // `target` looked up (an owner's type never changes)
    const MethodInfo* target = nullptr;
};
struct State {
    // Entries are held by pointer so that their addresses, which byId stores, survive growth of
    // the list.
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<std::uint64_t, Entry*> byId;  // look-ups by handle stay constant time
    std::vector<DelayedCall> calls;
    std::uint64_t nextId = 1;
    std::uint64_t fixedSteps = 0;
};
State& S() {
    static State s;
    return s;
}
std::uint64_t g_resets = 0;  // a reset while delayed calls run ends their pass

Entry* FindEntry(std::uint64_t id) {
    auto it = S().byId.find(id);
    return it == S().byId.end() ? nullptr : it->second;
}

// Resumes one routine; returns false once it has ended.
bool Resume(Entry& e) {
    Component* owner = e.owner.get();
    if (e.stopped || !owner) return false;
    auto& p = e.handle.promise();
    // Cleared so that the old wait cannot count as due again; the next co_await arms a new one.
    p.wait = WaitKind::None;
    e.running = true;
    {
        CallbackScope scope(owner, "routine");
        e.handle.resume();
    }
    e.running = false;
    // An exception ends the routine: it is reported against the owner and not passed on to the
    // scheduler's caller.
    if (p.error) {
        std::exception_ptr error = std::exchange(p.error, nullptr);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& ex) {
            Lifecycle::ReportFailure(owner, "routine", ex.what());
        } catch (...) {
            Lifecycle::ReportFailure(owner, "routine", "unknown failure");
        }
        return false;
    }
    // A routine that stopped itself in its body counts as ended, even though its frame is only
    // suspended.
    return !e.handle.done() && !e.stopped;
}

// Frees routines that were stopped, have finished or have lost their owner. A running one is
// passed over, since destroying a coroutine that is not suspended is undefined; a later sweep
// takes it.
void Sweep() {
    auto& list = S().entries;
    for (auto it = list.begin(); it != list.end();) {
        Entry& e = **it;
        if (!e.running && (e.stopped || e.handle.done() || !e.owner.get())) {
            e.handle.destroy();
            S().byId.erase(e.id);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

bool Due(const Routine::promise_type& p, WaitKind phase) {
    int frame = Time::frameCount();
    switch (p.wait) {
        // The frame must have moved on: a wait armed in frame 10 is due in frame 11 at the
        // earliest. The timed and conditional waits below need the same, which is why a wait of 0
        // seconds still takes a frame.
        case WaitKind::NextFrame: return phase == WaitKind::NextFrame && frame > p.frame;
        case WaitKind::Seconds: return phase == WaitKind::NextFrame && frame > p.frame && Time::time() >= p.until;
        case WaitKind::RealSeconds:
            return phase == WaitKind::NextFrame && frame > p.frame && Time::unscaledTime() >= p.until;
        case WaitKind::Until: return phase == WaitKind::NextFrame && frame > p.frame && p.condition();
        case WaitKind::While: return phase == WaitKind::NextFrame && frame > p.frame && !p.condition();
        // No frame test here. A waiter that stands after the awaited routine in the list resumes
        // in the very pass that ends it; one that stands before it resumes in the next pass.
        case WaitKind::Routine: return phase == WaitKind::NextFrame && !RoutineScheduler::IsRunning(p.awaited);
        case WaitKind::FixedStep: return phase == WaitKind::FixedStep && S().fixedSteps > p.fixedStep;
        case WaitKind::EndOfFrame: return phase == WaitKind::EndOfFrame;
        case WaitKind::None: return false;
    }
    return false;
}

void Tick(WaitKind phase) {
    // The ids are copied first, because resumed routines may start or stop others and change the
    // list. Routines started during the pass are not visited, and each id is looked up afresh.
    std::vector<std::uint64_t> ids;
    ids.reserve(S().entries.size());
    for (auto& e : S().entries) ids.push_back(e->id);
    for (std::uint64_t id : ids) {
        Entry* e = FindEntry(id);
        if (!e || e->stopped || e->running) continue;
        if (!e->owner.get()) {
            e->stopped = true;
            continue;
        }
        bool due = false;
        try {
            due = Due(e->handle.promise(), phase);
        } catch (const std::exception& ex) {
            Lifecycle::ReportFailure(e->owner.get(), "routine wait condition", ex.what());
            // A condition that throws ends its routine, so the failure is not reported again every
            // frame.
            e->stopped = true;
        }
        if (due && !Resume(*e)) e->stopped = true;
    }
    Sweep();
}
}  // namespace

namespace detail {
// Records the moment of suspension. Times are stored as absolute ends: 0.5 seconds armed at time 3
// is over at 3.5.
void Arm(Routine::promise_type& p, WaitKind kind, double value) {
    p.wait = kind;
    p.frame = Time::frameCount();
    p.fixedStep = S().fixedSteps;
    if (kind == WaitKind::Seconds) p.until = Time::time() + value;
    if (kind == WaitKind::RealSeconds) p.until = Time::unscaledTime() + value;
}
}  // namespace detail

bool RoutineHandle::running() const { return RoutineScheduler::IsRunning(id); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy() || owner->isDestroying()) {
        Log::Warning("A routine was not started: its component is inactive or destroyed");
        // release made this function the owner of the frame, so refusing the routine means freeing
        // it here.
        h.destroy();
        return {};
    }
    auto entry = std::make_unique<Entry>(Entry{S().nextId++, Ref<Component>(owner), owner, h});
    Entry* raw = entry.get();
    S().byId.emplace(raw->id, raw);
    S().entries.push_back(std::move(entry));
    std::uint64_t id = raw->id;
    // The body runs at once up to its first wait.
    if (!Resume(*raw)) {
        raw = FindEntry(id);
        if (raw) raw->stopped = true;
        Sweep();
    }
    // The id is returned even if the body has already ended; the handle then simply reads as not
    // running.
    return {id};
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    // Marking comes before the sweep, so a routine that stops itself is kept until its body
    // suspends or ends.
    if (Entry* e = FindEntry(handle.id)) e->stopped = true;
    Sweep();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& e : S().entries)
        if (e->ownerAddress == owner) e->stopped = true;
    Sweep();
}

bool RoutineScheduler::IsRunning(std::uint64_t id) {
    Entry* e = FindEntry(id);
    return e && !e->stopped && !e->handle.done();
}

int RoutineScheduler::Count() { return static_cast<int>(S().entries.size()); }

void RoutineScheduler::AfterUpdate() {
    Tick(WaitKind::NextFrame);
    // Delayed calls, on the game clock: those queued before this pass, in order. Calls queued
    // during it wait for the next frame; nothing is removed until the pass ends.
    auto& calls = S().calls;
    const size_t count = calls.size();
    const std::uint64_t generation = g_resets;
    // A reset replaces the list under this loop, and the changed generation then ends the pass.
    for (size_t i = 0; i < count && i < calls.size() && generation == g_resets; ++i) {
        DelayedCall& c = calls[i];  // by index: a call made here may grow the list
        if (c.cancelled || c.due > Time::time()) continue;
        Component* owner = c.owner.get();
        if (!owner) {
            c.cancelled = true;
            continue;
        }
        // All changes to the call are made before the method is invoked, as the invocation may
        // grow the list and leave c dangling. The next time counts from the due time, not from
        // now: due at 1.0 with rate 0.1, a call run at 1.35 is next due at 1.1, so missed repeats
        // are made up one per frame.
        if (c.rate >= 0)
            c.due += std::max(c.rate, 0.0001f);
        else
            c.cancelled = true;
        if (!c.resolved) {
            const TypeInfo* info = TypeOf(owner);
            c.target = info ? info->FindMethod(c.method) : nullptr;
            c.resolved = true;
        }
        const MethodInfo* m = c.target;
        // Copied, since the name inside the call may move while the method runs.
        const std::string method = c.method;
        if (!m) {
            Log::Error("Delayed call of unknown method '" + method + "' on " + TypeNameOf(*owner));
            continue;
        }
        Lifecycle::Guard(owner, method.c_str(), [&] { m->invoke(owner, Arg{}); });
    }
    calls.erase(std::remove_if(calls.begin(), calls.end(), [](auto& c) { return c.cancelled; }), calls.end());
}

void RoutineScheduler::AfterFixedStep() {
    // Counted before the tick, so waits armed earlier see a higher number, while one armed during
    // the tick needs the next step.
    ++S().fixedSteps;
    Tick(WaitKind::FixedStep);
}

void RoutineScheduler::AtEndOfFrame() { Tick(WaitKind::EndOfFrame); }

void RoutineScheduler::InvokeLater(Component* owner, const std::string& method, float delay, float rate) {
    // A negative delay counts as 0.
    S().calls.push_back({S().nextId++, Ref<Component>(owner), owner, method, Time::time() + std::max(0.0f, delay), rate});
}

void RoutineScheduler::CancelInvoke(const Component* owner, const std::string& method) {
    // Only marks the calls, because AfterUpdate may be walking the list by index; it removes them
    // once its pass ends.
    for (auto& c : S().calls)
        if (c.ownerAddress == owner && c.method == method) c.cancelled = true;
}

void RoutineScheduler::CancelInvokesOf(const Component* owner) {
    for (auto& c : S().calls)
        if (c.ownerAddress == owner) c.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner, const std::string& method) {
    // A call that runs once is marked before its method is invoked, so from inside that method it
    // no longer counts, while a repeating one does.
    for (auto& c : S().calls)
        if (c.ownerAddress == owner && c.method == method && !c.cancelled) return true;
    return false;
}

void RoutineScheduler::Reset() {
    for (auto& e : S().entries)
        if (!e->running) e->handle.destroy();
    S() = State{};
    ++g_resets;
}

}  // namespace engine
