#pragma once
#include <cstddef>
#include <memory_resource>

// Standard allocator that carves from a monotonic arena and whose frees do nothing, visibly to the compiler:
// a container of trivially destructible elements that goes away together with its arena then costs no walk
// over its nodes. The arena must outlive every container that uses it.
template <class T> class ArenaAllocator
{
public:
    typedef T value_type;

    explicit ArenaAllocator(std::pmr::monotonic_buffer_resource* arena) : m_Arena(arena) {}
    template <class U> ArenaAllocator(const ArenaAllocator<U>& other) : m_Arena(other.GetArena()) {}

    T* allocate(size_t count) { return static_cast<T*>(m_Arena->allocate(count * sizeof(T), alignof(T))); }
    void deallocate(T*, size_t) {}

    std::pmr::monotonic_buffer_resource* GetArena() const { return m_Arena; }
    template <class U> bool operator==(const ArenaAllocator<U>& other) const { return m_Arena == other.GetArena(); }
    template <class U> bool operator!=(const ArenaAllocator<U>& other) const { return m_Arena != other.GetArena(); }

private:
    std::pmr::monotonic_buffer_resource* m_Arena;
};
