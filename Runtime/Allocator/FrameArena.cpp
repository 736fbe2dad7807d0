#include "Runtime/Allocator/FrameArena.h"

#include "Runtime/Allocator/LinearAllocator.h"

LinearAllocator& GetFrameArena()
{
    // Starts without blocks; its destructor frees them all at exit.
    static LinearAllocator arena(kFrameArenaBlockSize);
    return arena;
}

void CleanupFrameArena()
{
    GetFrameArena().Purge(true);
}
