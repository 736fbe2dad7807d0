/*
 * Reads CLOCK_MONOTONIC as whole nanoseconds and reports the seconds elapsed since the first
 * GetTimeSinceStartup call; the play-mode flag is a fixed true.
 */
#include "Runtime/Input/TimeSource.h"

#include <time.h>

#include <cstdint>

namespace
{
int64_t ReadClockNanoseconds(bool* ok)
{
    timespec now;
    *ok = clock_gettime(CLOCK_MONOTONIC, &now) == 0;
    return *ok ? static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec : 0;
}

bool gIsPlayMode = true;
} // namespace

double GetTimeSinceStartup()
{
    static bool clockWorks = false;
    // Initialised once, on the first call, so that call returns 0 and a failure there makes every
    // later call return 0.
    static const int64_t start = ReadClockNanoseconds(&clockWorks);
    if (!clockWorks)
        return 0.0;
    bool ok = false;
    int64_t now = ReadClockNanoseconds(&ok);
    return ok ? static_cast<double>(now - start) * 1e-9 : 0.0;
}

bool IsPlayMode()
{
    return gIsPlayMode;
}
