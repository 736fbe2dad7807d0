#pragma once
#include "Runtime/Allocator/BaseAllocator.h"

// The heap allocator that serves almost every engine object; safe from any thread, as malloc and free are.
class OxbelDefaultAllocator : public BaseAllocator
{
public:
    void* Allocate(size_t size) override;
    void Deallocate(void* pointer) override;
};

// The one process-wide instance; it lives until the process exits, so objects freed by late static
// destructors still find it.
OxbelDefaultAllocator& GetDefaultAllocator();
