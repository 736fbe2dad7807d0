#pragma once
#include <cstdint>

#include "Platform/PhysicsKit/PhysicsKit.h"

// A growable byte buffer that mesh cooking writes into and the physics kit reads cooked meshes from, in the
// machine's byte order. Reads stop at the end of the data: a read that would pass it copies nothing, moves
// nothing and yields 0. Stores grow the buffer by 4096 bytes (or twice the store) whenever it would fill. A
// stream over a caller's buffer only reads it; its first store copies the data into a buffer of its own.
// One thread at a time.
class MemoryStream final : public KitStream
{
public:
    // Over buffer (not owned) holding size bytes, or, without one, an owned empty buffer of size bytes.
    MemoryStream(const void* buffer, uint32_t size);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint8_t ReadByte() const override;
    uint16_t ReadWord() const override;
    uint32_t ReadDword() const override;
    float ReadFloat() const override;
    double ReadDouble() const override;
    void ReadBuffer(void* buffer, uint32_t size) const override;
    MemoryStream& StoreByte(uint8_t value) override;
    MemoryStream& StoreWord(uint16_t value) override;
    MemoryStream& StoreDword(uint32_t value) override;
    MemoryStream& StoreFloat(float value) override;
    MemoryStream& StoreDouble(double value) override;
    MemoryStream& StoreBuffer(const void* buffer, uint32_t size) override;

    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetReadPosition() const { return m_ReadPosition; }
    uint32_t GetWritePosition() const { return m_WritePosition; }
    // Bytes that can be read: what was written, or all of a caller's buffer.
    uint32_t GetLength() const { return m_Length; }
    void SetReadPosition(uint32_t position) { m_ReadPosition = position; }
    bool OwnsBuffer() const { return m_OwnsBuffer; }

private:
    template <class T> T ReadValue() const;
    // Replaces the buffer by an owned one of capacity bytes holding the data.
    void Reallocate(uint64_t capacity);

    bool m_OwnsBuffer;
    mutable uint32_t m_ReadPosition;
    uint32_t m_WritePosition;
    uint32_t m_Length;
    uint32_t m_Capacity;
    uint8_t* m_Buffer;
};
