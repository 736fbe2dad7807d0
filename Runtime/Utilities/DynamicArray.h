#pragma once
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

// A growable array of plain records that can also borrow storage it does not own (the top bit of the
// capacity marks borrowed storage). Growing reallocates owned storage and copies borrowed storage into a new
// owned block, so a borrowed buffer is never written past its end or freed. Elements are copied bytewise.
template <class T> class DynamicArray
{
    static_assert(std::is_trivially_copyable_v<T>, "DynamicArray holds plain records only");

public:
    DynamicArray() : m_Data(nullptr), m_Size(0), m_Capacity(0) {}
    DynamicArray(const DynamicArray& other) : DynamicArray() { *this = other; }
    DynamicArray& operator=(const DynamicArray& other)
    {
        if (this != &other)
        {
            resize_uninitialized(0);
            reserve(other.m_Size);
            if (other.m_Size != 0)
                memcpy(m_Data, other.m_Data, other.m_Size * sizeof(T));
            m_Size = other.m_Size;
        }
        return *this;
    }
    ~DynamicArray() { FreeOwned(); }

    // Uses size elements at data without owning them; the array copies them away before it grows.
    void assign_external(T* data, size_t size)
    {
        FreeOwned();
        m_Data = data;
        m_Size = size;
        m_Capacity = size | kBorrowedBit;
    }

    size_t size() const { return m_Size; }
    size_t capacity() const { return m_Capacity & ~kBorrowedBit; }
    bool empty() const { return m_Size == 0; }
    bool owns_data() const { return (m_Capacity & kBorrowedBit) == 0; }
    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Size; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }
    T& back() { return m_Data[m_Size - 1]; }

    // Keeps the elements; never shrinks.
    void reserve(size_t newCapacity)
    {
        if (newCapacity <= capacity() && owns_data())
            return;
        if (newCapacity < m_Size)
            newCapacity = m_Size;
        Reallocate(newCapacity);
    }
    void Reserve(size_t newCapacity) { reserve(newCapacity); }

    void push_back(const T& value)
    {
        if (m_Size == capacity() || !owns_data())
        {
            T copy = value; // value may live in this array
            Grow();
            m_Data[m_Size++] = copy;
            return;
        }
        m_Data[m_Size++] = value;
    }
    void pop_back() { --m_Size; }
    void clear() { m_Size = 0; }
    // New elements are left as they are in memory (zeroed when freshly allocated is not promised).
    void resize_uninitialized(size_t newSize)
    {
        if (newSize > capacity() || (!owns_data() && newSize > m_Size))
            reserve(newSize);
        m_Size = newSize;
    }
    void resize_initialized(size_t newSize, const T& value = T())
    {
        size_t oldSize = m_Size;
        resize_uninitialized(newSize);
        for (size_t i = oldSize; i < newSize; ++i)
            m_Data[i] = value;
    }

private:
    static const size_t kBorrowedBit = size_t(1) << (sizeof(size_t) * 8 - 1);

    void Grow()
    {
        size_t current = capacity();
        reserve(current == 0 ? 1 : current * 2);
    }

    void Reallocate(size_t newCapacity)
    {
        T* block = nullptr;
        if (newCapacity != 0)
        {
            block = static_cast<T*>(malloc(newCapacity * sizeof(T)));
            if (block == nullptr)
                throw std::bad_alloc();
            if (m_Size != 0)
                memcpy(block, m_Data, m_Size * sizeof(T));
        }
        FreeOwned();
        m_Data = block;
        m_Capacity = newCapacity;
    }

    void FreeOwned()
    {
        if (owns_data())
            free(m_Data);
        m_Data = nullptr;
        m_Capacity = 0;
    }

    T* m_Data;
    size_t m_Size;
    size_t m_Capacity;
};
