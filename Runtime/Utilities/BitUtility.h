#pragma once
#include <cstdint>

// Index of the highest set bit; -1 for 0.
inline int HighestBit(uint32_t value)
{
    return value == 0 ? -1 : 31 - __builtin_clz(value);
}
