#include "Runtime/Dynamics/MemoryStream.h"

#include <cstdlib>
#include <cstring>

namespace
{
const uint32_t kGrowth = 4096;
} // namespace

MemoryStream::MemoryStream(const void* buffer, uint32_t size)
    : m_OwnsBuffer(buffer == nullptr), m_ReadPosition(0), m_WritePosition(0), m_Length(buffer ? size : 0),
      m_Capacity(size), m_Buffer(nullptr)
{
    if (buffer)
        m_Buffer = static_cast<uint8_t*>(const_cast<void*>(buffer));
    else if (size > 0)
        m_Buffer = static_cast<uint8_t*>(std::malloc(size));
    if (!buffer && size > 0 && !m_Buffer)
        m_Capacity = 0;
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer)
        std::free(m_Buffer);
}

void MemoryStream::ReadBuffer(void* buffer, uint32_t size) const
{
    // The end of the data is the limit: a read past it copies nothing and leaves the position.
    if (size > m_Length || m_ReadPosition > m_Length - size)
        return;
    memcpy(buffer, m_Buffer + m_ReadPosition, size);
    m_ReadPosition += size;
}

template <class T> T MemoryStream::ReadValue() const
{
    T value = 0;
    ReadBuffer(&value, sizeof(value));
    return value;
}

uint8_t MemoryStream::ReadByte() const
{
    return ReadValue<uint8_t>();
}

uint16_t MemoryStream::ReadWord() const
{
    return ReadValue<uint16_t>();
}

uint32_t MemoryStream::ReadDword() const
{
    return ReadValue<uint32_t>();
}

float MemoryStream::ReadFloat() const
{
    return ReadValue<float>();
}

double MemoryStream::ReadDouble() const
{
    return ReadValue<double>();
}

void MemoryStream::Reallocate(uint64_t capacity)
{
    // Running out of memory here leaves nothing sensible to continue with.
    uint8_t* buffer = capacity <= UINT32_MAX ? static_cast<uint8_t*>(std::malloc(capacity ? capacity : 1)) : nullptr;
    if (!buffer)
        std::abort();
    if (m_Length > 0)
        memcpy(buffer, m_Buffer, m_Length);
    // Only a buffer of its own goes back to the heap; a caller's stays the caller's.
    if (m_OwnsBuffer)
        std::free(m_Buffer);
    m_Buffer = buffer;
    m_Capacity = static_cast<uint32_t>(capacity);
    m_OwnsBuffer = true;
}

MemoryStream& MemoryStream::StoreBuffer(const void* buffer, uint32_t size)
{
    if (!m_OwnsBuffer)
        Reallocate(m_Capacity);
    // Growing when the store would reach the capacity keeps the capacity above the data length.
    if (static_cast<uint64_t>(m_WritePosition) + size >= m_Capacity)
        Reallocate(static_cast<uint64_t>(m_Capacity) + (size <= kGrowth ? kGrowth : 2 * static_cast<uint64_t>(size)));
    memcpy(m_Buffer + m_WritePosition, buffer, size);
    m_WritePosition += size;
    if (m_WritePosition > m_Length)
        m_Length = m_WritePosition;
    return *this;
}

MemoryStream& MemoryStream::StoreByte(uint8_t value)
{
    return StoreBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::StoreWord(uint16_t value)
{
    return StoreBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::StoreDword(uint32_t value)
{
    return StoreBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::StoreFloat(float value)
{
    return StoreBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::StoreDouble(double value)
{
    return StoreBuffer(&value, sizeof(value));
}
