#pragma once
#include <chrono>
#include <cstdint>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

// The machine clock that times draw calls for the device statistics. Read twice per draw, so it must be cheap:
// the time-stamp counter where there is one (ticks of the CPU's constant-rate counter), else the steady clock in
// nanoseconds. Only differences of two readings are meaningful.
inline int64_t GetDeviceClockTicks()
{
#if defined(__x86_64__) || defined(__i386__)
    return static_cast<int64_t>(__rdtsc());
#else
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

// Seconds of the steady clock, for the frame timer.
inline double GetDeviceClockSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
