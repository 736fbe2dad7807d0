#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Runtime/Allocator/LinearAllocator.h"
#include "Runtime/Utilities/MemoryPool.h"

// Small records allocated and freed in batches, as container nodes are: the pool should beat the heap and
// cost the same however many blocks it holds.
namespace
{
const int kBatch = 1024;

void PoolAllocateFree(benchmark::State& state)
{
    MemoryPool pool(true, "mempoolalloc", 20, 0x8000);
    std::vector<void*> blocks(kBatch);
    for (auto _ : state)
    {
        for (void*& block : blocks)
            block = pool.Allocate();
        for (void* block : blocks)
            pool.Deallocate(block);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(PoolAllocateFree);

void HeapAllocateFree(benchmark::State& state)
{
    std::vector<void*> blocks(kBatch);
    for (auto _ : state)
    {
        for (void*& block : blocks)
            block = malloc(20);
        for (void* block : blocks)
            free(block);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(HeapAllocateFree);

// A frame's scratch allocations followed by the end-of-frame purge that keeps the first block.
void FrameArenaFrame(benchmark::State& state)
{
    LinearAllocator arena(0x20000);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(arena.Allocate(64, 16));
        arena.Purge(false);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(FrameArenaFrame);
} // namespace
