#pragma once
#include "Runtime/Allocator/BaseAllocator.h"

class LinearAllocator;

// Scratch memory from a linear arena (normally the frame arena), built on the stack for one operation.
// Deallocate does nothing: the memory goes back when the arena is purged at the end of the frame.
class TemporaryAllocator : public BaseAllocator
{
public:
    explicit TemporaryAllocator(LinearAllocator& arena);

    // Aligned for any standard type, so engine records with pointers and doubles may live there.
    void* Allocate(size_t size) override;
    void Deallocate(void* pointer) override;

private:
    LinearAllocator& m_Arena;
};
