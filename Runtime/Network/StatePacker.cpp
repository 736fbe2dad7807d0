/*
 * Packs and unpacks component state one value at a time, in either plain or delta form. The plain
 * path writes or reads each value with WritePlain/ReadPlain overloads. In delta mode,
 * SerializeDelta consumes the old baseline in call order with TakeBaseline, exchanges a changed
 * bit, and appends each value's in-memory bytes to the next baseline with AppendBaseline. Writer
 * and reader append in the same order and sizes, so both sides build matching baselines as long as
 * they call Serialize in the same sequence. Read failures do not stop the sequence: they clear
 * IsReadOk, and the baseline positions still advance.
 */
#include "Runtime/Network/StatePacker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/NetKit/BitStream.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Network/NetworkViewID.h"

namespace
{
void WritePlain(BitStream& stream, unsigned char value)
{
    stream.Write(static_cast<uint8_t>(value));
}
void WritePlain(BitStream& stream, int value)
{
    stream.Write(static_cast<int32_t>(value));
}
void WritePlain(BitStream& stream, float value)
{
    stream.Write(value);
}
void WritePlain(BitStream& stream, const NetworkViewID& value)
{
    // The unassigned identifier takes the same place in the stream, so the reader stays in step
    // with the values that follow.
    if (!WriteViewID(value, stream))
        WriteViewID(NetworkViewID(), stream); // keeps the message readable for the receiver
}

bool ReadPlain(BitStream& stream, unsigned char& value)
{
    return stream.Read(value);
}
bool ReadPlain(BitStream& stream, int& value)
{
    // Read as a fixed 32-bit value, matching the int32 written by WritePlain, whatever size int
    // has.
    int32_t read;
    if (!stream.Read(read))
        return false;
    value = read;
    return true;
}
bool ReadPlain(BitStream& stream, float& value)
{
    return stream.Read(value);
}
bool ReadPlain(BitStream& stream, NetworkViewID& value)
{
    NetworkViewID read;
    if (!ReadViewID(read, stream))
        return false;
    value = read;
    return true;
}
} // namespace

StatePacker::StatePacker(BitStream& stream, bool reading) : m_Stream(stream), m_IsReading(reading) {}

StatePacker::StatePacker(BitStream& stream, std::vector<uint8_t>* nextBaseline, const uint8_t* baseline,
                         size_t baselineSize, bool reading)
    : m_Stream(stream), m_Baseline(baseline), m_BaselineSize(baseline ? baselineSize : 0), m_NextBaseline(nextBaseline),
      m_IsReading(reading)
{
}

void StatePacker::TakeBaseline(void* value, size_t size)
{
    // Past the end the value is zero, yet the position still advances. For example, with a 6-byte
    // baseline at position 4, a 4-byte int reads zeros and the position moves to 8.
    if (m_BaselineReadPosition + size <= m_BaselineSize)
        memcpy(value, m_Baseline + m_BaselineReadPosition, size);
    else
        memset(value, 0, size);
    m_BaselineReadPosition += size;
}

void StatePacker::AppendBaseline(const void* value, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(value);
    m_NextBaseline->insert(m_NextBaseline->end(), bytes, bytes + size);
}

bool StatePacker::SerializeChangedBit(bool& changed)
{
    // Writing always succeeds; only a read can fail.
    if (!m_IsReading)
    {
        m_Stream.Write(changed);
        return true;
    }
    if (m_Stream.Read(changed))
        return true;
    m_IsReadOk = false;
    return false;
}

template <class T, class Differs> void StatePacker::SerializeDelta(T& value, Differs differs)
{
    if (!IsDelta())
    {
        if (!m_IsReading)
        {
            WritePlain(m_Stream, value);
            m_IsChanged = true;
        }
        else if (!ReadPlain(m_Stream, value))
            m_IsReadOk = false;
        return;
    }
    // The baseline is taken even when a read fails, so the positions of later values still line
    // up.
    T base{};
    TakeBaseline(&base, sizeof(T));
    if (m_IsReading)
    {
        bool changed = false;
        if (SerializeChangedBit(changed))
        {
            if (!changed)
                value = base;
            else if (!ReadPlain(m_Stream, value))
                m_IsReadOk = false;
        }
        // The reader stores what it now holds, even after a failed read, so its next baseline has
        // as many bytes as the writer's.
        AppendBaseline(&value, sizeof(T));
        return;
    }
    // For floats with maxDelta 0.01 and baseline 1.0, a value of 1.005 is unchanged and stays 1.0
    // in the baseline; 1.012 is sent.
    bool changed = differs(value, base);
    SerializeChangedBit(changed);
    if (changed)
    {
        WritePlain(m_Stream, value);
        m_IsChanged = true;
    }
    // Unchanged values keep the baseline, so small drifts add up until they are worth sending.
    AppendBaseline(changed ? &value : &base, sizeof(T));
}

void StatePacker::Serialize(bool& value)
{
    uint8_t base = 0;
    // A bool has no changed bit: it is always on the wire. It still takes one baseline byte so the
    // later values keep their positions.
    if (IsDelta())
        TakeBaseline(&base, 1);
    if (m_IsReading)
    {
        bool read;
        if (m_Stream.Read(read))
            value = read;
        else
            m_IsReadOk = false;
    }
    else
    {
        m_Stream.Write(value);
        // Plain mode always counts as changed; in delta mode it counts only when the bool differs
        // from its baseline byte.
        m_IsChanged = m_IsChanged || !IsDelta() || value != (base != 0);
    }
    uint8_t stored = value ? 1 : 0;
    if (IsDelta())
        AppendBaseline(&stored, 1);
}

void StatePacker::Serialize(unsigned char& value)
{
    SerializeDelta(value, [](unsigned char a, unsigned char b) { return a != b; });
}

void StatePacker::Serialize(int& value)
{
    SerializeDelta(value, [](int a, int b) { return a != b; });
}

void StatePacker::Serialize(float& value, float maxDelta)
{
    // Written so that a NaN on either side counts as changed.
    SerializeDelta(value, [maxDelta](float a, float b) { return !(std::fabs(a - b) < maxDelta); });
}

void StatePacker::Serialize(Vector3f& value, float maxDelta)
{
    // Each component has its own changed bit and baseline slot, in the order x, y, z (and w for a
    // quaternion).
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
}

void StatePacker::Serialize(Quaternionf& value, float maxDelta)
{
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
    Serialize(value.w, maxDelta);
}

void StatePacker::Serialize(NetworkViewID& value)
{
    SerializeDelta(value, [](const NetworkViewID& a, const NetworkViewID& b) { return !(a == b); });
}

void StatePacker::Serialize(uint8_t* data, int length)
{
    size_t size = static_cast<size_t>(std::max(0, length));
    if (!IsDelta())
    {
        if (!m_IsReading)
        {
            m_Stream.WriteBytes(data, size);
            m_IsChanged = true;
        }
        else if (!m_Stream.ReadBytes(data, size))
            m_IsReadOk = false;
        return;
    }
    // In the baseline, bytes are stored as an int32 length followed by that many bytes. A negative
    // stored length counts as 0.
    int32_t storedLength = 0;
    TakeBaseline(&storedLength, sizeof(storedLength));
    size_t stored = static_cast<size_t>(std::max(0, storedLength));
    // The base pointer and byte count are clamped to what the baseline really holds, while the
    // position skips the full stored length.
    size_t available = m_BaselineReadPosition < m_BaselineSize ? m_BaselineSize - m_BaselineReadPosition : 0;
    const uint8_t* base = m_Baseline ? m_Baseline + std::min(m_BaselineReadPosition, m_BaselineSize) : nullptr;
    size_t baseBytes = std::min(stored, available);
    m_BaselineReadPosition += stored;

    bool changed = false;
    if (!m_IsReading)
    {
        // Compared as bytes, not as text: a change after a zero byte still counts.
        changed = size != baseBytes || (size > 0 && memcmp(data, base, size) != 0);
        SerializeChangedBit(changed);
        if (changed)
        {
            m_Stream.WriteBytes(data, size);
            m_IsChanged = true;
        }
    }
    else if (SerializeChangedBit(changed))
    {
        if (changed && !m_Stream.ReadBytes(data, size))
            m_IsReadOk = false;
        else if (!changed && size > 0)
        {
            // An unchanged read copies what the baseline has and zero-fills the rest. For example,
            // a baseline of 3 bytes with a length of 5 gives the 3 bytes followed by 2 zeros.
            size_t copied = std::min(size, baseBytes);
            if (copied > 0)
                memcpy(data, base, copied);
            memset(data + copied, 0, size - copied);
        }
    }
    // Only an unchanged write keeps the old bytes; everything else stores the data now in hand.
    bool keepsBaseline = !m_IsReading && !changed;
    int32_t nextLength = keepsBaseline ? static_cast<int32_t>(baseBytes) : static_cast<int32_t>(size);
    AppendBaseline(&nextLength, sizeof(nextLength));
    if (nextLength > 0)
        AppendBaseline(keepsBaseline ? base : data, static_cast<size_t>(nextLength));
}
