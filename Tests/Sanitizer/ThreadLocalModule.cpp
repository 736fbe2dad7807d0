// A library whose thread-locals take 4080 bytes: with 16-byte redzones the allocator puts the loader's block for
// them at the start of a 4096-byte chunk, 16 bytes past a page boundary.
#include <cstdlib>

namespace
{
struct ThreadState
{
    void* kept; // a heap block that nothing but this thread-local points to
    char bytes[4072];
};
thread_local ThreadState tState;
} // namespace

extern "C" __attribute__((visibility("default"))) void* TouchThreadLocals()
{
    tState.kept = malloc(64);
    tState.bytes[0] = 1;
    return &tState;
}
