/*
 * Runs the engine's frame: starts, input, as many fixed steps as the elapsed time calls for,
 * updates, drawing phases, and finally the freeing of destroyed objects. Other systems join in
 * through hooks tied to a phase, while component callbacks go through Lifecycle::Guard. The hooks,
 * the fixed-step remainder and the quit flag share one static state.
 */
#include "engine/core/loop.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/routine/scheduler.h"

namespace engine::Loop {
namespace {
struct Hook {
    int id;
    Phase phase;
    int order;
    std::function<void()> fn;
};
struct State {
    std::vector<Hook> hooks;
    int nextId = 1;
    double accumulator = 0;
    bool quit = false;
    std::vector<std::function<void()>> resetters;
};
State& S() {
    static State s;
    return s;
}

void RunHooks(Phase phase) {
    // Works on copies so a hook can add or remove hooks; one removed meanwhile still runs this
    // time.
    std::vector<Hook> hooks;
    for (auto& h : S().hooks)
        if (h.phase == phase) hooks.push_back(h);
    for (auto& h : hooks) {
        try {
            h.fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Failure in an engine phase: ") + e.what());
        }
    }
}

template <class F> void ForRunning(const char* hook, F&& call) {
    for (Component* c : Lifecycle::CollectRunning()) {
        // The list is a snapshot, and an earlier callback may have destroyed or disabled this
        // component since.
        if (c->isDestroying() || !c->isActiveAndEnabled()) continue;
        Lifecycle::Guard(c, hook, [&] { call(c); });
    }
}
}  // namespace

int AddHook(Phase phase, std::function<void()> hook, int order) {
    auto& s = S();
    int id = s.nextId++;
    Hook h{id, phase, order, std::move(hook)};
    // upper_bound places a new hook after those of equal order: adding order 0 to 0, 0, 10 puts it
    // third.
    auto at = std::upper_bound(s.hooks.begin(), s.hooks.end(), h,
                               [](const Hook& a, const Hook& b) { return a.order < b.order; });
    s.hooks.insert(at, std::move(h));
    return id;
}

void RemoveHook(int id) { std::erase_if(S().hooks, [id](const Hook& h) { return h.id == id; }); }

void Frame(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    Lifecycle::RunPendingStarts();
    MainThread::Drain();
    RunHooks(Phase::Input);

    auto& s = S();
    // The cap limits how many steps one long frame can cause.
    s.accumulator += std::min(Time::deltaTime(), Time::maximumDeltaTime());
    const float step = Time::fixedDeltaTime();
    // The remainder carries over: with a step of 0.02, 0.05 gives two steps and leaves 0.01. The
    // small tolerance keeps rounding from delaying a step that is due.
    while (s.accumulator >= step - 1e-6) {
        s.accumulator -= step;
        Time::BeginFixedStep();
        Lifecycle::RunPendingStarts();
        ForRunning("FixedUpdate", [](Component* c) { c->FixedUpdate(); });
        RunHooks(Phase::Physics);
        RoutineScheduler::AfterFixedStep();
        Time::EndFixedStep();
    }

    RunHooks(Phase::BeforeUpdate);
    // Fixed steps and hooks may have activated objects since the last call, and these need Start
    // before Update.
    Lifecycle::RunPendingStarts();
    ForRunning("Update", [](Component* c) { c->Update(); });
    RoutineScheduler::AfterUpdate();
    ForRunning("LateUpdate", [](Component* c) { c->LateUpdate(); });
    RunHooks(Phase::Tweens);
    RunHooks(Phase::Animation);
    RunHooks(Phase::Draw);
    RoutineScheduler::AtEndOfFrame();
    Lifecycle::ProcessDestroyQueue();
    RunHooks(Phase::EndOfFrame);
}

void RunFrames(int count, float unscaledDelta) {
    // A quit request lets the current frame finish.
    for (int i = 0; i < count && !S().quit; ++i) Frame(unscaledDelta);
}

void RequestQuit() { S().quit = true; }
bool QuitRequested() { return S().quit; }

void AddResetHook(std::function<void()> reset) { S().resetters.push_back(std::move(reset)); }

void ResetWorld() {
    // Scenes go first, so whatever their removal leaves in the lifecycle queues is dropped by the
    // resets below. Hooks and resetters stay registered.
    World::RemoveAllScenes();
    MainThread::Clear();
    for (auto& r : S().resetters) r();
    RoutineScheduler::Reset();
    Lifecycle::Reset();
    Time::Reset();
    Time::setTimeScale(1);
    S().accumulator = 0;
    S().quit = false;
}

}  // namespace engine::Loop
