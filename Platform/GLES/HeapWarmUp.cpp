#include "Platform/GLES/HeapWarmUp.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace
{
// Blocks from this size up are mapped on their own, as glibc does above 128 KB until such blocks are freed (it then
// raises the limit to their size). Below it they come from the heap and reuse its warmed pages: the driver's
// screen buffers and command bins take one to four megabytes each.
const int kHeapBlockLimit = 4 << 20;
// The most glibc accepts as that limit; the warm block itself has to come from the heap.
const int kLargestHeapBlockLimit = 32 << 20;
// How much free memory may stay at the heap's end: while warmed pages wait for use, more than the block, so that
// freeing the block does not hand it straight back; afterwards glibc's own default.
const int kWarmTrimLimit = 32 << 20;
const int kDefaultTrimLimit = 128 << 10;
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
    mallopt(M_TRIM_THRESHOLD, kWarmTrimLimit);
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlockLimit);
    m_Block = static_cast<char*>(malloc(m_Bytes));
    mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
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
    mallopt(M_TRIM_THRESHOLD, kDefaultTrimLimit);
    malloc_trim(0);
}
