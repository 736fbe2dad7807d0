#pragma once
#include <cstddef>

// The interface through which engine objects are created and freed: an object remembers the allocator that
// made it and frees itself through it. Engine code uses only these two operations.
class BaseAllocator
{
public:
    virtual ~BaseAllocator() = default;
    // Null when the memory cannot be had.
    virtual void* Allocate(size_t size) = 0;
    // Null is ignored.
    virtual void Deallocate(void* pointer) = 0;
};
