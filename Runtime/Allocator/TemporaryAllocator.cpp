/*
 * Forwards every allocation to the arena at the maximum standard alignment and ignores each free.
 */
#include "Runtime/Allocator/TemporaryAllocator.h"

#include "Runtime/Allocator/LinearAllocator.h"

TemporaryAllocator::TemporaryAllocator(LinearAllocator& arena) : m_Arena(arena) {}

void* TemporaryAllocator::Allocate(size_t size)
{
    return m_Arena.Allocate(size, alignof(std::max_align_t));
}

void TemporaryAllocator::Deallocate(void*) {}
