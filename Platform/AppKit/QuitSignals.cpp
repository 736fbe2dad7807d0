#include "Platform/AppKit/QuitSignals.h"

#include <csignal>

namespace
{
volatile std::sig_atomic_t gIsQuitSignalled = 0;

void NoteQuitSignal(int)
{
    gIsQuitSignalled = 1;
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
}
} // namespace

void CatchQuitSignals()
{
    struct sigaction action = {};
    action.sa_handler = &NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes that the signal interrupts carry on.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool TakeQuitSignal()
{
    if (!gIsQuitSignalled)
        return false;
    gIsQuitSignalled = 0;
    return true;
}
