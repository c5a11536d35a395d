/*
 * Remembers for each thread which callback is running and turns that into one error line when a
 * fatal signal arrives. OnFatalSignal builds the line with FormatFatalSignalLine in a buffer on
 * its stack, writes it and raises the signal again. The heap may be damaged or locked at that
 * moment, so the text goes through Writer, which cuts off what does not fit.
 */
#include "engine/core/callback_scope.h"

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflect/registry.h"

namespace engine {
namespace {
// One per thread, so a fault raised by a thread's own code finds that thread's callback.
thread_local RunningCallback t_current;

// Appends without allocating; keeps room for the terminating zero.
struct Writer {
    char* out;
    int size;
    int at = 0;
    // Text stops at size - 1: with 8 bytes, at most 7 characters and the zero. A size of 0 writes
    // nothing.
    void Put(const char* s, std::size_t n) {
        for (std::size_t i = 0; i < n && at < size - 1; ++i) out[at++] = s[i];
        if (size > 0) out[at] = '\0';
    }
    void Put(const char* s) { Put(s, std::strlen(s)); }
    void Put(const std::string& s) { Put(s.data(), s.size()); }
};

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "signal";
    }
}

// The object's path from its root, written root first without building strings.
void PutPath(Writer& w, const GameObject* o, int depth = 0) {
    // The limit bounds the recursion on the signal stack, even if parent links form a loop;
    // ancestors further up are left out.
    if (!o || depth > 64) return;
    if (o->parent()) {
        PutPath(w, o->parent(), depth + 1);
        w.Put("/");
    }
    w.Put(o->name());
}

void OnFatalSignal(int signal) {
    char line[1024];
    // One byte is held back for the newline, which replaces the terminating zero; write goes by
    // length and needs none.
    int n = FormatFatalSignalLine(signal, line, sizeof line - 1);
    line[n++] = '\n';
    ssize_t written = ::write(STDERR_FILENO, line, static_cast<std::size_t>(n));
    (void)written;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
}  // namespace

RunningCallback& CurrentCallback() { return t_current; }

// A full line reads like "[error] Fatal SIGSEGV in Update of Root/Enemy [Mover]". With a hook but
// no component, it ends after the hook's name.
int FormatFatalSignalLine(int signal, char* out, int size) {
    Writer w{out, size};
    w.Put("[error] Fatal ");
    w.Put(SignalName(signal));
    const RunningCallback& c = t_current;
    if (!c.hook && !c.component) {
        w.Put(" outside any component callback");
        return w.at;
    }
    w.Put(" in ");
    w.Put(c.hook ? c.hook : "a callback");
    if (!c.component) return w.at;
    w.Put(" of ");
    if (const GameObject* o = c.component->gameObject())
        PutPath(w, o);
    else
        w.Put("(detached)");
    w.Put(" [");
    if (const TypeInfo* info = Registry::FindByTypeId(typeid(*c.component)))
        w.Put(info->name);
    else
        w.Put(typeid(*c.component).name());
    w.Put("]");
    return w.at;
}

void InstallFatalSignalReport() {
    // Its own stack, so that a stack overflow is reported too.
    static char altStack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    sigaltstack(&ss, nullptr);
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action on entry, so the same signal arriving again while
    // the line is built ends the process instead of recursing. SA_NODEFER leaves the signal
    // unblocked, so the raise acts inside the handler.
    action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
}

}  // namespace engine
