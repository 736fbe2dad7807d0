#include "Platform/AppKit/QuitSignals.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <signal.h>

namespace
{
const int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Lock-free atomics are safe in a handler, and a signal sent to the process may be handled on any of its threads.
std::atomic<bool> gIsQuitRequested{false};
// When the first quit signal arrived, on the monotonic clock (which is past 0 once the system runs); 0 before.
std::atomic<int64_t> gFirstQuitNanoseconds{0};
std::atomic<int64_t> gGraceNanoseconds{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free);

int64_t MonotonicNanoseconds()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Only async-signal-safe calls: clock_gettime, sigaction and raise.
void NoteQuitSignal(int signalNumber)
{
    int savedErrno = errno;
    int64_t now = MonotonicNanoseconds();
    int64_t first = 0;
    if (gFirstQuitNanoseconds.compare_exchange_strong(first, now))
        gIsQuitRequested = true;
    else if (now - first >= gGraceNanoseconds)
    {
        // The first request has not ended the process in the grace time: the signal's default ends it now, once
        // this handler returns and the signal is unblocked.
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signalNumber, &fallback, nullptr);
        raise(signalNumber);
    }
    errno = savedErrno;
}
} // namespace

void CatchQuitSignals(double graceSeconds)
{
    gGraceNanoseconds = static_cast<int64_t>(graceSeconds * 1e9);
    gFirstQuitNanoseconds = 0;
    gIsQuitRequested = false;
    struct sigaction action = {};
    action.sa_handler = &NoteQuitSignal;
    // The handler runs with every quit signal held back on its thread, so it never interrupts itself.
    sigemptyset(&action.sa_mask);
    for (int quitSignal : kQuitSignals)
        sigaddset(&action.sa_mask, quitSignal);
    // Reads and writes that the signal interrupts carry on.
    action.sa_flags = SA_RESTART;
    for (int quitSignal : kQuitSignals)
    {
        struct sigaction inherited = {};
        sigaction(quitSignal, nullptr, &inherited);
        if (inherited.sa_handler != SIG_IGN)
            sigaction(quitSignal, &action, nullptr);
    }
    pthread_sigmask(SIG_UNBLOCK, &action.sa_mask, nullptr);
}

bool TakeQuitSignal()
{
    return gIsQuitRequested.exchange(false);
}
