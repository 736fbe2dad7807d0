#include "Runtime/Allocator/OxbelDefaultAllocator.h"

#include <cstdlib>
#include <new>

void* OxbelDefaultAllocator::Allocate(size_t size)
{
    return malloc(size);
}

void OxbelDefaultAllocator::Deallocate(void* pointer)
{
    free(pointer);
}

OxbelDefaultAllocator& GetDefaultAllocator()
{
    // Built in static storage and never destroyed: the allocator has no state to release.
    alignas(OxbelDefaultAllocator) static unsigned char storage[sizeof(OxbelDefaultAllocator)];
    static OxbelDefaultAllocator* instance = new (storage) OxbelDefaultAllocator();
    return *instance;
}
