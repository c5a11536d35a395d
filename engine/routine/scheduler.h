#pragma once
// Runs the routines and delayed calls of every component at their points of the frame.
#include <string>

#include "engine/routine/routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(const RoutineHandle& handle);
    static void StopAllOf(const Component* owner);
    static bool IsRunning(std::uint64_t id);
    static int Count();

    // Loop points.
    static void AfterUpdate();      // frame waits, timed waits, conditions; then delayed calls
    static void AfterFixedStep();   // next-physics-step waits
    static void AtEndOfFrame();     // end-of-frame waits

    // Delayed calls of a registered method by name; rate < 0 means once.
    static void InvokeLater(Component* owner, const std::string& method, float delay, float rate);
    static void CancelInvoke(const Component* owner, const std::string& method);
    static void CancelInvokesOf(const Component* owner);
    static bool IsInvoking(const Component* owner, const std::string& method);

    static void Reset();
};

}  // namespace engine
