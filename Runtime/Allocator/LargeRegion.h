#pragma once
#include <cstddef>

inline constexpr size_t kHugePageBytes = 2 * 1024 * 1024;

// Memory for large tables and object regions that are touched at random: a region of a huge page (2 MB) or
// more starts on a huge-page boundary and asks to live on transparent huge pages, where the kernel offers them,
// so that using it misses the TLB and faults once per 2 MB instead of once per 4 KB. Smaller regions come from
// malloc. Either way the memory has malloc's alignment or better and is released with free; null on failure.
void* AllocateLargeRegion(size_t bytes);
