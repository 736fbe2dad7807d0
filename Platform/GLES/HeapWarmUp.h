#pragma once

#include <cstddef>
#include <thread>

// Maps pages of a thread's heap ahead of need. Begin takes a block of the calling thread's heap and has a helper
// thread touch its pages; Finish, on the same thread, waits for the helper and frees the block, which that
// thread's next allocations then reuse without a page fault each. From Begin on, blocks below 32 MB come from the
// heap rather than mappings of their own, as glibc would have it after freeing a block that large. One thread
// only.
class HeapWarmUp
{
public:
    explicit HeapWarmUp(size_t bytes) : m_Bytes(bytes) {}
    ~HeapWarmUp() { Finish(); }
    HeapWarmUp(const HeapWarmUp&) = delete;
    HeapWarmUp& operator=(const HeapWarmUp&) = delete;

    void Begin();
    // Whether a warmed block was handed to the heap.
    bool Finish();
    // Gives the heap's unused pages back to the system, the warmed ones the start did not need among them. Any
    // thread.
    static void ReturnUnusedPages();

private:
    size_t m_Bytes;
    char* m_Block = nullptr;
    std::thread m_Toucher;
};
