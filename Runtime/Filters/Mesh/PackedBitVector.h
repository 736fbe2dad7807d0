#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct Quaternionf;

// Bit-packed arrays: n items of b bits each, back to back, least significant bit first, in m_Data. Three
// stored forms share the packing: quantised floats (with a range and a start), unsigned integers, and unit
// quaternions at 32 bits an item. Used by compressed meshes and compressed rotation curves.
//
// Stored data may be damaged: IsConsistent tells whether the bytes hold every item, and the unpackers read
// nothing from a vector that is not (they leave their output zero).

// Packs items of up to 32 bits into a byte array and reads them back.
class BitPacking
{
public:
    // Bytes needed for count items of bitSize bits.
    static size_t ByteCount(uint64_t count, int bitSize);
    static void Write(std::vector<uint8_t>& data, uint64_t bitPosition, int bitSize, uint32_t value);
    static uint32_t Read(const std::vector<uint8_t>& data, uint64_t bitPosition, int bitSize);
};

// Quantised floats: each item q stands for start + q / (2^bits - 1) x range.
struct PackedFloatVector
{
    uint32_t m_NumItems = 0;
    float m_Range = 0.0F;
    float m_Start = 0.0F;
    uint8_t m_BitSize = 0;
    std::vector<uint8_t> m_Data;

    // With widen, bits grows by ceil(log2(range)), so that wide ranges keep their precision. At most 32 bits.
    void PackFloats(const float* values, uint32_t count, int bits, bool widen);
    // count -1: every item from first on. Nothing is written for items the data does not hold.
    void UnpackFloats(float* out, uint32_t first, int count) const;
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Unsigned integers, as few bits as the largest value needs.
struct PackedIntVector
{
    uint32_t m_NumItems = 0;
    uint8_t m_BitSize = 0;
    std::vector<uint8_t> m_Data;

    template <class T>
    void PackInts(const T* values, uint32_t count);
    // Fills count items (zero where the data holds none).
    template <class T>
    void UnpackInts(T* out, uint32_t count) const;
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Unit quaternions at 32 bits: the largest component is dropped (3 flag bits: its index and its sign) and the
// other three kept at 9 or 10 bits.
struct PackedQuatVector
{
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;

    void PackQuats(const Quaternionf* values, uint32_t count);
    void UnpackQuats(Quaternionf* out) const;
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
