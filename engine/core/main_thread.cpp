/*
 * Calls wait in one mutex-guarded vector that posting threads append to and a drain empties by
 * swapping it into a local vector. The lock covers just the list and the recorded thread id, so
 * the calls themselves run unlocked and can post or query without deadlock. A call that throws is
 * logged and the rest still run.
 */
#include "engine/core/main_thread.h"

#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine::MainThread {
namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> calls;
    std::thread::id mainId;
    bool mainKnown = false;
};
Queue& Q() {
    static Queue q;
    return q;
}
}  // namespace

void Post(std::function<void()> call) {
    if (!call) return;
    Queue& q = Q();
    std::lock_guard lock(q.mutex);
    q.calls.push_back(std::move(call));
}

void Drain() {
    Queue& q = Q();
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(q.mutex);
        if (!q.mainKnown) {
            // Set once and kept by Clear, so the first drain must come from the loop's thread;
            // before it, IsMainThread is false on every thread.
            q.mainId = std::this_thread::get_id();
            q.mainKnown = true;
        }
        calls.swap(q.calls);
    }
    for (auto& call : calls) {
        try {
            call();
        } catch (const std::exception& e) {
            Log::Error(std::string("Failure in a main-thread call: ") + e.what());
        } catch (...) {
            Log::Error("Failure in a main-thread call: unknown failure");
        }
    }
}

int Pending() {
    Queue& q = Q();
    std::lock_guard lock(q.mutex);
    return static_cast<int>(q.calls.size());
}

bool IsMainThread() {
    Queue& q = Q();
    std::lock_guard lock(q.mutex);
    return q.mainKnown && q.mainId == std::this_thread::get_id();
}

void Clear() {
    std::vector<std::function<void()>> dropped;
    {
        Queue& q = Q();
        std::lock_guard lock(q.mutex);
        dropped.swap(q.calls);
    }
    // Destroyed outside the lock: a dropped call's captures may post again.
}

}  // namespace engine::MainThread
