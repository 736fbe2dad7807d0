#include "Platform/GLES/HeapWarmUp.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace
{
// glibc maps each block above 128 KB on its own at first, and every page of a fresh mapping faults on first
// touch; as such blocks are freed it raises that limit to their size (up to 32 MB) and lets up to twice the limit
// stay free at the heap's end. Setting the limits stops that adjustment, so they are set where it ends: blocks
// below 32 MB come from the heap (the warm block among them) and reuse its pages, and freeing the block does not
// hand it straight back.
const int kHeapBlockLimit = 32 << 20;
const int kHeapEndFreeLimit = 2 * kHeapBlockLimit;
const uintptr_t kHugePageBytes = uintptr_t(2) << 20;

void TouchPages(char* block, size_t bytes)
{
    // Where the kernel offers huge pages on request, a two-megabyte page costs a fraction of its 512 small ones.
    uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kHugePageBytes - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    const size_t pageBytes = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    for (size_t offset = 0; offset < bytes; offset += pageBytes)
        static_cast<volatile char*>(block)[offset] = 0;
}
} // namespace

void HeapWarmUp::Begin()
{
    if (m_Block)
        return;
    mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
    mallopt(M_TRIM_THRESHOLD, kHeapEndFreeLimit);
    m_Block = static_cast<char*>(malloc(m_Bytes));
    if (m_Block)
        m_Toucher = std::thread(&TouchPages, m_Block, m_Bytes);
}

bool HeapWarmUp::Finish()
{
    if (m_Toucher.joinable())
        m_Toucher.join();
    if (!m_Block)
        return false;
    free(m_Block);
    m_Block = nullptr;
    return true;
}

void HeapWarmUp::ReturnUnusedPages()
{
    malloc_trim(0);
}
