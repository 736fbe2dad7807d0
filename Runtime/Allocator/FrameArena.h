#pragma once

class LinearAllocator;

// The per-frame scratch arena (128 KB blocks), used from the main thread only. The player loop purges it at the
// end of every frame keeping its first block; memory taken from it is valid until that purge.
LinearAllocator& GetFrameArena();
// Frees every block of the frame arena (at exit).
void CleanupFrameArena();

const unsigned int kFrameArenaBlockSize = 0x20000;
