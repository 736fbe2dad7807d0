#pragma once
#include <cstdint>
#include <vector>

struct Quaternionf;

// Dense little-endian bit streams of the asset format: stream bit k is bit (k mod 8) of byte k / 8, and each
// value is written least significant bit first, right after the one before. Three forms share the stored type
// name "PackedBitVector": unsigned integers, quantised floats and unit quaternions. Used by compressed rotation
// curves and compressed meshes. Values come from files: every form checks that its bit size and its data can
// hold its item count (IsConsistent) before it unpacks anything, and unpacks nothing otherwise.

// Unsigned integers of a common width, just wide enough for the largest one.
class PackedBitVectorInt
{
public:
    void PackInts(const uint32_t* values, uint32_t count);
    void PackInts(const uint16_t* values, uint32_t count);
    // m_NumItems values into out; false (out left empty) when the vector is not consistent.
    bool UnpackInts(std::vector<uint32_t>& out) const;
    bool UnpackInts(std::vector<uint16_t>& out) const;

    uint32_t GetNumItems() const { return m_NumItems; }
    int GetBitSize() const { return m_BitSize; }
    const std::vector<uint8_t>& GetData() const { return m_Data; }
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }

private:
    template <class T> void Pack(const T* values, uint32_t count);
    template <class T> bool Unpack(std::vector<T>& out) const;

    uint32_t m_NumItems = 0;
    uint8_t m_BitSize = 0;
    std::vector<uint8_t> m_Data;
};

// Floats quantised into m_BitSize bits over [m_Start, m_Start + m_Range]; values are truncated to the step
// below them, so the smallest value comes back exactly.
class PackedBitVectorFloat
{
public:
    // bitSize is widened by ceil(log2(range)) when adjustBitSize is set; at most 32 bits are used.
    void PackFloats(const float* values, uint32_t count, int bitSize, bool adjustBitSize);
    // count values from item first on (count -1: up to m_NumItems); false (nothing written) when the vector is not
    // consistent or the items lie outside it. out must hold count floats.
    bool UnpackFloats(float* out, uint32_t first, int count) const;

    uint32_t GetNumItems() const { return m_NumItems; }
    int GetBitSize() const { return m_BitSize; }
    float GetRange() const { return m_Range; }
    float GetStart() const { return m_Start; }
    const std::vector<uint8_t>& GetData() const { return m_Data; }
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }

private:
    uint32_t m_NumItems = 0;
    float m_Range = 0.0F;
    float m_Start = 0.0F;
    uint8_t m_BitSize = 0;
    std::vector<uint8_t> m_Data;
};

// Unit quaternions in 32 bits each: a 3-bit header names the largest component (bit value 4: it is negative),
// which is left out and recomputed; the next component takes 9 bits, the other two 10.
class PackedBitVectorQuat
{
public:
    void PackQuats(const Quaternionf* values, uint32_t count);
    // false (out left empty) when the data does not hold exactly 4 bytes per quaternion.
    bool UnpackQuats(std::vector<Quaternionf>& out) const;

    uint32_t GetNumItems() const { return m_NumItems; }
    const std::vector<uint8_t>& GetData() const { return m_Data; }
    bool IsConsistent() const { return m_Data.size() == static_cast<uint64_t>(m_NumItems) * 4; }

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
    }

private:
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;
};
