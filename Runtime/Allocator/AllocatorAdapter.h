#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include "Runtime/Allocator/BaseAllocator.h"

// A standard-library allocator over an engine allocator, so that a container takes its memory where the engine
// object owning it takes its own (a temporary allocator while cloning, for instance).
template <class T> class AllocatorAdapter
{
public:
    using value_type = T;

    explicit AllocatorAdapter(BaseAllocator& allocator) noexcept : m_Allocator(&allocator) {}
    template <class U> AllocatorAdapter(const AllocatorAdapter<U>& other) noexcept : m_Allocator(other.GetAllocator())
    {
    }

    T* allocate(size_t count)
    {
        if (count > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        void* memory = m_Allocator->Allocate(count * sizeof(T));
        if (!memory)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, size_t) noexcept { m_Allocator->Deallocate(pointer); }

    BaseAllocator* GetAllocator() const noexcept { return m_Allocator; }
    template <class U> bool operator==(const AllocatorAdapter<U>& other) const noexcept
    {
        return m_Allocator == other.GetAllocator();
    }

private:
    BaseAllocator* m_Allocator;
};
