#pragma once
#include <cstdint>

// Index of the highest set bit; -1 for 0.
inline int HighestBit(uint32_t value)
{
    return value == 0 ? -1 : 31 - __builtin_clz(value);
}

inline bool IsPowerOfTwo(uint32_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

// The smallest power of two not below value; 0 for 0 and for values above 2^31.
inline uint32_t NextPowerOfTwo(uint32_t value)
{
    if (value == 0 || value > 0x80000000u)
        return 0;
    return value == 1 ? 1 : 1u << (32 - __builtin_clz(value - 1));
}
