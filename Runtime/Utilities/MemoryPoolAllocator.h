#pragma once
#include <cstddef>
#include <new>

#include "Runtime/Utilities/MemoryPool.h"

// Node storage of a container from a fixed-block pool: single-element requests (the nodes of lists, sets and
// maps) come from one static pool per element size, in 32 KB bubbles; anything larger comes from the heap.
// The pools are shared by every container of that node size and are not locked: main thread only.
template <class T> class MemoryPoolAllocator
{
public:
    typedef T value_type;

    MemoryPoolAllocator() = default;
    template <class U> MemoryPoolAllocator(const MemoryPoolAllocator<U>&) {}

    T* allocate(size_t count)
    {
        if (count == 1)
        {
            void* block = NodePool().Allocate();
            if (block == nullptr)
                throw std::bad_alloc();
            return static_cast<T*>(block);
        }
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }

    void deallocate(T* pointer, size_t count)
    {
        if (count == 1)
            NodePool().Deallocate(pointer);
        else
            ::operator delete(pointer);
    }

    template <class U> bool operator==(const MemoryPoolAllocator<U>&) const { return true; }

private:
    // Blocks of the node size rounded up to its alignment, so every block is aligned for the node.
    static MemoryPool& NodePool()
    {
        static const size_t kBlockSize = (sizeof(T) + alignof(T) - 1) / alignof(T) * alignof(T);
        // Never destroyed: containers in static storage may free their nodes after the pool's owner is gone.
        static MemoryPool* pool = new MemoryPool(true, "mempoolalloc", static_cast<int>(kBlockSize), 0x8000);
        return *pool;
    }
};
