#pragma once
// Calls posted from any thread to run on the main thread. The loop drains the queue once per
// frame, at the start of the frame (after pending Starts, before the input phase); each call runs
// inside the failure guard. A call posted while the queue drains runs in the next frame.
#include <functional>

namespace engine::MainThread {

// Thread-safe; the call runs at the next drain.
void Post(std::function<void()> call);
// Main thread only: runs every call posted before this drain began, in posting order.
void Drain();
// Calls waiting for the next drain.
int Pending();
// True on the thread that first drained the queue (the loop's thread).
bool IsMainThread();
// Drops every waiting call (the world reset).
void Clear();

}  // namespace engine::MainThread
