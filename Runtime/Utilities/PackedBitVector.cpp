#include "Runtime/Utilities/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Math/Quaternionf.h"

namespace
{
// Bytes of count values of bitSize bits: the float product n * b * 0.125 rounded up, as the stored files do.
size_t PackedByteCount(uint32_t count, int bitSize)
{
    float bytes = static_cast<float>(static_cast<double>(count) * bitSize * 0.125);
    return static_cast<size_t>(std::ceil(bytes));
}

uint32_t BitMask(int bitSize)
{
    return bitSize >= 32 ? 0xFFFFFFFFU : (1U << bitSize) - 1U;
}

// Sequential access to a bit stream with a running byte index and bit offset.
class BitWriter
{
public:
    explicit BitWriter(std::vector<uint8_t>& data) : m_Data(data) {}
    void Write(uint32_t value, int bitSize)
    {
        value &= BitMask(bitSize);
        for (int written = 0; written < bitSize;)
        {
            m_Data[m_Byte] |= static_cast<uint8_t>((value >> written) << m_Bit);
            int taken = std::min(8 - m_Bit, bitSize - written);
            written += taken;
            Advance(taken);
        }
    }

private:
    void Advance(int bits)
    {
        m_Bit += bits;
        m_Byte += static_cast<size_t>(m_Bit >> 3);
        m_Bit &= 7;
    }
    std::vector<uint8_t>& m_Data;
    size_t m_Byte = 0;
    int m_Bit = 0;
};

class BitReader
{
public:
    BitReader(const std::vector<uint8_t>& data, uint64_t firstBit)
        : m_Data(data), m_Byte(static_cast<size_t>(firstBit >> 3)), m_Bit(static_cast<int>(firstBit & 7))
    {
    }
    uint32_t Read(int bitSize)
    {
        uint32_t value = 0;
        for (int read = 0; read < bitSize;)
        {
            uint32_t bits = static_cast<uint32_t>(m_Data[m_Byte] >> m_Bit);
            value |= bits << read;
            int taken = std::min(8 - m_Bit, bitSize - read);
            read += taken;
            m_Bit += taken;
            m_Byte += static_cast<size_t>(m_Bit >> 3);
            m_Bit &= 7;
        }
        return value & BitMask(bitSize);
    }

private:
    const std::vector<uint8_t>& m_Data;
    size_t m_Byte;
    int m_Bit;
};

bool DataHolds(const std::vector<uint8_t>& data, uint64_t items, int bitSize)
{
    return bitSize <= 32 && static_cast<uint64_t>(data.size()) * 8 >= items * static_cast<uint64_t>(bitSize);
}
} // namespace

// ---- Integers ----

template <class T> void PackedBitVectorInt::Pack(const T* values, uint32_t count)
{
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i)
        largest = std::max<uint32_t>(largest, values[i]);
    m_NumItems = count;
    // In single precision, as the stored files were made: 2^32 - 1 rounds up to 2^32 and still gives 32 bits.
    m_BitSize = static_cast<uint8_t>(std::ceil(std::log2(static_cast<float>(largest) + 1.0F)));
    m_Data.assign(PackedByteCount(count, m_BitSize), 0);
    BitWriter writer(m_Data);
    for (uint32_t i = 0; i < count; ++i)
        writer.Write(values[i], m_BitSize);
}

void PackedBitVectorInt::PackInts(const uint32_t* values, uint32_t count)
{
    Pack(values, count);
}

void PackedBitVectorInt::PackInts(const uint16_t* values, uint32_t count)
{
    Pack(values, count);
}

bool PackedBitVectorInt::IsConsistent() const
{
    // With 0 bits every value is 0 and nothing bounds the count by the data: such counts are bounded by the
    // records that use them (a curve's key count must match its 4-byte-per-key values, a mesh's signs and skin its
    // vertex count, its indices the most indices a mesh may hold).
    return DataHolds(m_Data, m_NumItems, m_BitSize);
}

template <class T> bool PackedBitVectorInt::Unpack(std::vector<T>& out) const
{
    out.clear();
    if (!IsConsistent())
        return false;
    out.resize(m_NumItems);
    BitReader reader(m_Data, 0);
    for (T& value : out)
        value = static_cast<T>(reader.Read(m_BitSize));
    return true;
}

bool PackedBitVectorInt::UnpackInts(std::vector<uint32_t>& out) const
{
    return Unpack(out);
}

bool PackedBitVectorInt::UnpackInts(std::vector<uint16_t>& out) const
{
    return Unpack(out);
}

// ---- Floats ----

void PackedBitVectorFloat::PackFloats(const float* values, uint32_t count, int bitSize, bool adjustBitSize)
{
    float largest = -std::numeric_limits<float>::infinity();
    float smallest = std::numeric_limits<float>::infinity();
    for (uint32_t i = 0; i < count; ++i)
    {
        largest = std::max(largest, values[i]);
        smallest = std::min(smallest, values[i]);
    }
    m_Range = largest - smallest;
    m_Start = smallest;
    m_NumItems = count;
    // Equal values (range 0) leave nothing to widen by.
    if (adjustBitSize && m_Range > 0.0F)
        bitSize += static_cast<int>(std::ceil(std::log2(m_Range)));
    bitSize = std::clamp(bitSize, 0, 32);
    m_BitSize = static_cast<uint8_t>(bitSize);
    m_Data.assign(PackedByteCount(count, bitSize), 0);

    float scale = 1.0F / m_Range;
    float steps = static_cast<float>(BitMask(bitSize));
    BitWriter writer(m_Data);
    for (uint32_t i = 0; i < count; ++i)
    {
        float unit = (values[i] - m_Start) * scale;
        // A zero range gives NaN here: every value then packs as 0.
        unit = unit < 0.0F ? 0.0F : (unit > 1.0F ? 1.0F : unit);
        float scaled = steps * unit;
        // float(2^32 - 1) rounds up to 2^32, which no unsigned 32-bit value holds.
        uint32_t quantised = std::isnan(unit)          ? 0U
                             : scaled >= 4294967296.0F ? 0xFFFFFFFFU
                                                       : static_cast<uint32_t>(scaled);
        writer.Write(quantised, bitSize);
    }
}

bool PackedBitVectorFloat::IsConsistent() const
{
    return DataHolds(m_Data, m_NumItems, m_BitSize);
}

bool PackedBitVectorFloat::UnpackFloats(float* out, uint32_t first, int count) const
{
    uint64_t wanted = count < 0 ? (first <= m_NumItems ? m_NumItems - first : 0) : static_cast<uint64_t>(count);
    if (!IsConsistent() || first + wanted > m_NumItems)
        return false;
    float divisor = static_cast<float>(BitMask(m_BitSize)) * (1.0F / m_Range);
    BitReader reader(m_Data, static_cast<uint64_t>(first) * m_BitSize);
    for (uint64_t i = 0; i < wanted; ++i)
    {
        float quantised = static_cast<float>(reader.Read(m_BitSize));
        // A zero range (or zero bits) leaves nothing to scale: every value comes back as the start.
        out[i] = m_Range == 0.0F || m_BitSize == 0 ? m_Start : quantised / divisor + m_Start;
    }
    return true;
}

// ---- Quaternions ----

void PackedBitVectorQuat::PackQuats(const Quaternionf* values, uint32_t count)
{
    m_NumItems = count;
    m_Data.assign(static_cast<size_t>(count) * 4, 0);
    BitWriter writer(m_Data);
    for (uint32_t i = 0; i < count; ++i)
    {
        const Quaternionf& q = values[i];
        int largest = 0;
        for (int j = 1; j < 4; ++j)
            if (std::fabs(q[j]) > std::fabs(q[largest]))
                largest = j;
        writer.Write(static_cast<uint32_t>(largest + (q[largest] < 0.0F ? 4 : 0)), 3);
        for (int j = 0; j < 4; ++j)
        {
            if (j == largest)
                continue;
            int bitSize = j == (largest + 1) % 4 ? 9 : 10;
            float unit = std::clamp((q[j] + 1.0F) * 0.5F, 0.0F, 1.0F);
            writer.Write(static_cast<uint32_t>(static_cast<float>(BitMask(bitSize)) * unit), bitSize);
        }
    }
}

bool PackedBitVectorQuat::UnpackQuats(std::vector<Quaternionf>& out) const
{
    out.clear();
    if (!IsConsistent())
        return false;
    out.resize(m_NumItems);
    BitReader reader(m_Data, 0);
    for (Quaternionf& q : out)
    {
        uint32_t header = reader.Read(3);
        int largest = static_cast<int>(header & 3);
        float sum = 0.0F;
        for (int j = 0; j < 4; ++j)
        {
            if (j == largest)
                continue;
            int bitSize = j == (largest + 1) % 4 ? 9 : 10;
            double quantised = reader.Read(bitSize);
            q[j] = static_cast<float>(quantised / (BitMask(bitSize) * 0.5) - 1.0);
            sum += q[j] * q[j];
        }
        // Quaternions that were not of unit length can leave more than 1 here: the left-out component is then 0.
        float left = std::sqrt(std::max(0.0F, 1.0F - sum));
        q[largest] = (header & 4) != 0 ? -left : left;
    }
    return true;
}
