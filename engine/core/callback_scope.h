#pragma once
// Which callback runs now: the guards note the component and the hook they call, so that a fatal
// signal can still name its place. InstallFatalSignalReport sets handlers for SIGSEGV, SIGBUS,
// SIGFPE, SIGILL and SIGABRT that print one error line with the object path and component type
// of the running callback, then let the signal end the process as it would have.
namespace engine {

class Component;

struct RunningCallback {
    const Component* component = nullptr;
    const char* hook = nullptr;
};

// The innermost running callback of this thread (none outside every guard).
RunningCallback& CurrentCallback();

class CallbackScope {
public:
    CallbackScope(const Component* component, const char* hook) : saved_(CurrentCallback()) {
        CurrentCallback() = {component, hook};
    }
    ~CallbackScope() { CurrentCallback() = saved_; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    RunningCallback saved_;
};

void InstallFatalSignalReport();
// The line the report prints for a signal (no trailing newline); written into `out`, which holds
// `size` bytes, without allocating. Returns the length.
int FormatFatalSignalLine(int signal, char* out, int size);

}  // namespace engine
