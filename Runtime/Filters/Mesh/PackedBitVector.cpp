/*
 * Packs unsigned items of a fixed bit width into zeroed byte arrays, least significant bit first,
 * and reads them back. Three stored forms are built on that: floats quantised over their own
 * minimum-to-maximum range, unsigned integers at the width their largest value needs, and
 * quaternions at exactly 32 bits each. Each packer starts from a freshly zeroed array because
 * Write only ORs bits in. Each unpacker first checks through HoldsItems that the width is at most
 * 32 and that the bytes cover every item, and reads nothing otherwise. Transfer stores each form's
 * fields in a fixed order and is instantiated at the end for five transfer kinds.
 */
#include "Runtime/Filters/Mesh/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Serialize/SerializeUtility.h"

size_t BitPacking::ByteCount(uint64_t count, int bitSize)
{
    // For example, 5 items of 3 bits are 15 bits, which round up to 2 bytes. The product is formed
    // in 64 bits, so even 2^32 items of 32 bits cannot overflow it.
    return static_cast<size_t>((count * static_cast<uint64_t>(bitSize) + 7) / 8);
}

// Items span at most five bytes (32 bits from any bit of the first); they are moved through one 64-bit word.
void BitPacking::Write(std::vector<uint8_t>& data, uint64_t bitPosition, int bitSize, uint32_t value)
{
    if (bitSize == 0)
        return;
    // Nothing here checks bounds, so data must already hold first + count bytes. For example, bit
    // 13 at width 10 gives first byte 1, shift 5, and (5+10+7)/8 = 2 bytes touched. The value is
    // masked to bitSize before it is shifted, and the bytes are ORed in, so the target bits must
    // still be zero.
    const size_t first = static_cast<size_t>(bitPosition >> 3);
    const int shift = static_cast<int>(bitPosition & 7);
    const uint64_t word = (static_cast<uint64_t>(value) & ((uint64_t(1) << bitSize) - 1)) << shift;
    const size_t count = static_cast<size_t>((shift + bitSize + 7) / 8);
    for (size_t i = 0; i < count; ++i)
        data[first + i] |= static_cast<uint8_t>(word >> (8 * i));
}

uint32_t BitPacking::Read(const std::vector<uint8_t>& data, uint64_t bitPosition, int bitSize)
{
    if (bitSize == 0)
        return 0;
    const size_t first = static_cast<size_t>(bitPosition >> 3);
    const int shift = static_cast<int>(bitPosition & 7);
    const size_t count = static_cast<size_t>((shift + bitSize + 7) / 8);
    uint64_t word = 0;
    for (size_t i = 0; i < count; ++i)
        word |= static_cast<uint64_t>(data[first + i]) << (8 * i);
    // This is the mirror of Write: it gathers the same bytes into one 64-bit word, shifts the item
    // down and masks it. Keeping the mask in 64 bits lets a width of 32 work.
    return static_cast<uint32_t>((word >> shift) & ((uint64_t(1) << bitSize) - 1));
}

namespace
{
// 2^bits - 1 as a double (bits 0..32).
double MaxQuantised(int bits) { return std::ldexp(1.0, bits) - 1.0; }

bool HoldsItems(const std::vector<uint8_t>& data, uint32_t count, int bitSize)
{
    // At width 0 ByteCount is 0, so any data passes and every item reads back as 0.
    return bitSize >= 0 && bitSize <= 32 && data.size() >= BitPacking::ByteCount(count, bitSize);
}
} // namespace

void PackedFloatVector::PackFloats(const float* values, uint32_t count, int bits, bool widen)
{
    *this = PackedFloatVector();
    // An empty input leaves every field at its default, bit size 0 included.
    if (count == 0)
        return;
    float minimum = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    for (uint32_t i = 0; i < count; ++i)
    {
        minimum = std::min(minimum, values[i]);
        maximum = std::max(maximum, values[i]);
    }
    m_Range = maximum - minimum;
    m_Start = minimum;
    m_NumItems = count;
    if (widen)
        bits = static_cast<int>(bits + std::ceil(std::log2(m_Range)));
    // A range too small to widen into leaves at least one bit.
    bits = std::clamp(bits, 1, 32);
    m_BitSize = static_cast<uint8_t>(bits);
    m_Data.assign(BitPacking::ByteCount(count, bits), 0);
    const double scale = MaxQuantised(bits);
    const float inverseRange = m_Range > 0.0F ? 1.0F / m_Range : 0.0F;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Written so that a NaN value packs as 0.
        const float scaled = (values[i] - m_Start) * inverseRange;
        // Quantisation truncates rather than rounds. With 8 bits over the values 2..6, the value 4
        // gives t = 0.5 and q = floor(255 × 0.5) = 127.
        const float t = scaled > 0.0F ? std::min(scaled, 1.0F) : 0.0F;
        BitPacking::Write(m_Data, uint64_t(i) * bits, bits, static_cast<uint32_t>(scale * t));
    }
}

void PackedFloatVector::UnpackFloats(float* out, uint32_t first, int count) const
{
    // last caps the request at the stored count; when first is at or past it, nothing is written.
    // out receives item first at its own start.
    const uint32_t last = count < 0 ? m_NumItems : std::min<uint64_t>(m_NumItems, uint64_t(first) + count);
    if (!IsConsistent())
        return;
    // With no bits, or no range, every item is the start.
    const double divisor = MaxQuantised(m_BitSize) * (1.0 / static_cast<double>(m_Range));
    // isFlat also covers a range so small that its reciprocal, and so the divisor, is infinite.
    const bool isFlat = m_BitSize == 0 || m_Range == 0.0F || !std::isfinite(divisor);
    for (uint32_t i = first; i < last; ++i)
    {
        // Continuing the PackFloats example, q = 127 with divisor 255 / 4 reads back as 127 /
        // 63.75 + 2 ≈ 3.992.
        const uint32_t q = BitPacking::Read(m_Data, uint64_t(i) * m_BitSize, m_BitSize);
        *out++ = isFlat ? m_Start : static_cast<float>(q / divisor + m_Start);
    }
}

bool PackedFloatVector::IsConsistent() const { return HoldsItems(m_Data, m_NumItems, m_BitSize); }

template <class TransferFunction>
void PackedFloatVector::Transfer(TransferFunction& transfer)
{
    // This order is the stored layout: m_BitSize comes after the data bytes, and Align follows it.
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template <class T>
void PackedIntVector::PackInts(const T* values, uint32_t count)
{
    *this = PackedIntVector();
    m_NumItems = count;
    uint32_t maximum = 0;
    for (uint32_t i = 0; i < count; ++i)
        maximum = std::max<uint32_t>(maximum, values[i]);
    // For example, a largest value of 5 needs ceil(log2 6) = 3 bits. All zeros give 0 bits and no
    // bytes, and 2^32 - 1 gives 32 bits.
    const int bits = static_cast<int>(std::ceil(std::log2(static_cast<double>(maximum) + 1.0)));
    m_BitSize = static_cast<uint8_t>(bits);
    m_Data.assign(BitPacking::ByteCount(count, bits), 0);
    for (uint32_t i = 0; i < count; ++i)
        BitPacking::Write(m_Data, uint64_t(i) * bits, bits, values[i]);
}

template <class T>
void PackedIntVector::UnpackInts(T* out, uint32_t count) const
{
    // For example, asking for 10 items from a vector holding 6 reads 6 and zero-fills 4. An
    // inconsistent vector yields all zeros.
    const uint32_t held = IsConsistent() ? std::min(count, m_NumItems) : 0;
    for (uint32_t i = 0; i < held; ++i)
        out[i] = static_cast<T>(BitPacking::Read(m_Data, uint64_t(i) * m_BitSize, m_BitSize));
    std::fill(out + held, out + count, T(0));
}

// PackInts and UnpackInts are defined in this file and instantiated here only for uint32_t items.
template void PackedIntVector::PackInts(const uint32_t*, uint32_t);
template void PackedIntVector::UnpackInts(uint32_t*, uint32_t) const;

bool PackedIntVector::IsConsistent() const { return HoldsItems(m_Data, m_NumItems, m_BitSize); }

template <class TransferFunction>
void PackedIntVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

namespace
{
// The width of component j when the dropped one is `dropped`: 9 bits for the one after it, 10 for the others.
int QuatComponentBits(int j, int dropped) { return j == (dropped + 1) % 4 ? 9 : 10; }
} // namespace

void PackedQuatVector::PackQuats(const Quaternionf* values, uint32_t count)
{
    m_NumItems = count;
    // 3 flag bits plus one 9-bit and two 10-bit components make exactly 32 bits. Each quaternion
    // therefore takes 4 bytes, which is what the byte count here and IsConsistent assume.
    m_Data.assign(static_cast<size_t>(count) * 4, 0);
    uint64_t position = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float components[4] = {values[i].x, values[i].y, values[i].z, values[i].w};
        int dropped = 0;
        // The component with the largest magnitude is dropped. On ties the earlier index stays,
        // because only a strictly larger one replaces it. Flag bits 0-1 hold its index and bit 2
        // its sign.
        for (int j = 1; j < 4; ++j)
            if (std::fabs(components[dropped]) < std::fabs(components[j]))
                dropped = j;
        const uint32_t flags = static_cast<uint32_t>(dropped) | (components[dropped] < 0.0F ? 4u : 0u);
        BitPacking::Write(m_Data, position, 3, flags);
        position += 3;
        for (int j = 0; j < 4; ++j)
        {
            if (j == dropped)
                continue;
            const int bits = QuatComponentBits(j, dropped);
            // Each kept component is mapped from -1..1 to 0..1 and then truncated. With 10 bits,
            // 0.5 maps to 0.75 and q = floor(1023 × 0.75) = 767, which UnpackQuats reads back as
            // 767 / 511.5 - 1 ≈ 0.4995.
            const float m = std::clamp((components[j] + 1.0F) * 0.5F, 0.0F, 1.0F);
            BitPacking::Write(m_Data, position, bits, static_cast<uint32_t>(MaxQuantised(bits) * m));
            position += static_cast<uint64_t>(bits);
        }
    }
}

void PackedQuatVector::UnpackQuats(Quaternionf* out) const
{
    if (!IsConsistent())
        return;
    uint64_t position = 0;
    for (uint32_t i = 0; i < m_NumItems; ++i)
    {
        const uint32_t flags = BitPacking::Read(m_Data, position, 3);
        position += 3;
        // Only the low two flag bits give the index. Bit 2 is the sign, applied after the square
        // root below.
        const int dropped = static_cast<int>(flags & 3u);
        float components[4] = {};
        float sum = 0.0F;
        for (int j = 0; j < 4; ++j)
        {
            if (j == dropped)
                continue;
            const int bits = QuatComponentBits(j, dropped);
            const uint32_t q = BitPacking::Read(m_Data, position, bits);
            position += static_cast<uint64_t>(bits);
            components[j] = static_cast<float>(q / (MaxQuantised(bits) * 0.5) - 1.0);
            sum += components[j] * components[j];
        }
        // Quantisation can push the sum past 1: the dropped component is then 0, not the root of a negative.
        components[dropped] = std::sqrt(std::max(0.0F, 1.0F - sum));
        if (flags & 4u)
            components[dropped] = -components[dropped];
        out[i] = Quaternionf(components[0], components[1], components[2], components[3]);
    }
}

// Every item is 32 bits, so the bytes must cover m_NumItems × 4.
bool PackedQuatVector::IsConsistent() const { return HoldsItems(m_Data, m_NumItems, 32); }

template <class TransferFunction>
void PackedQuatVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
}

// Transfer is a template defined in this file, so each transfer kind that other files use needs an
// explicit instantiation here.
#define OXBEL_INSTANTIATE_PACKED_TRANSFER(Type)            \
    template void Type::Transfer(TypeTreeTransfer&);          \
    template void Type::Transfer(BinaryWriteTransfer&);       \
    template void Type::Transfer(SwappedBinaryReadTransfer&); \
    template void Type::Transfer(BinaryReadTransfer&);        \
    template void Type::Transfer(PPtrRemapTransfer&);
OXBEL_INSTANTIATE_PACKED_TRANSFER(PackedFloatVector)
OXBEL_INSTANTIATE_PACKED_TRANSFER(PackedIntVector)
OXBEL_INSTANTIATE_PACKED_TRANSFER(PackedQuatVector)
#undef OXBEL_INSTANTIATE_PACKED_TRANSFER
