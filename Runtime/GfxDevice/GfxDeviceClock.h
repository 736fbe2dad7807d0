#pragma once
#include <chrono>
#include <cstdint>

// The clock that times draw calls for the device statistics: steady, in nanosecond ticks.
inline int64_t GetDeviceClockTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline double GetDeviceClockSeconds() { return static_cast<double>(GetDeviceClockTicks()) * 1e-9; }
