#include "Runtime/Allocator/LargeRegion.h"

#include <sys/mman.h>

#include <cstdlib>

void* AllocateLargeRegion(size_t bytes)
{
    if (bytes < kHugePageBytes)
        return malloc(bytes);
    void* memory = aligned_alloc(kHugePageBytes, (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes);
    // Only advice: without huge pages the region works the same.
    if (memory)
        madvise(memory, bytes, MADV_HUGEPAGE);
    return memory;
}
