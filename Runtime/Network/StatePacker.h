#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class BitStream;
struct NetworkViewID;
struct Quaternionf;
struct Vector3f;

// Writes or reads one value at a time on a bit stream, so one routine per component both packs and unpacks.
// In delta mode (a next-baseline vector is given) every value but a bool is preceded by a "changed" bit and sent
// only when it differs from the baseline (the state last sent or received, values in their in-memory form in
// call order), while the next baseline is built. Main thread only; the stream and vectors are not owned.
class StatePacker
{
public:
    StatePacker(BitStream& stream, bool reading);
    StatePacker(BitStream& stream, std::vector<uint8_t>* nextBaseline, const uint8_t* baseline, size_t baselineSize,
                bool reading);

    void Serialize(bool& value);
    void Serialize(unsigned char& value);
    void Serialize(int& value);
    // A float counts as changed unless it is within maxDelta of the baseline (so with 0 it always does).
    void Serialize(float& value, float maxDelta);
    void Serialize(Vector3f& value, float maxDelta);
    void Serialize(Quaternionf& value, float maxDelta);
    // An identifier the wire form cannot carry is written as the unassigned one.
    void Serialize(NetworkViewID& value);
    // length bytes at data; the caller serialises the length first.
    void Serialize(uint8_t* data, int length);

    bool IsReading() const { return m_IsReading; }
    // Writing: something was written without a baseline, or some value differed from it.
    bool IsChanged() const { return m_IsChanged; }
    // Reading: no read ran out of bits.
    bool IsReadOk() const { return m_IsReadOk; }

private:
    bool IsDelta() const { return m_NextBaseline != nullptr; }
    // The next baseline value (zero beyond the baseline's end); the read position advances either way.
    void TakeBaseline(void* value, size_t size);
    void AppendBaseline(const void* value, size_t size);
    // Delta mode: writes the changed bit, or reads it (false when the read failed).
    bool SerializeChangedBit(bool& changed);

    template <class T, class Differs> void SerializeDelta(T& value, Differs differs);

    BitStream& m_Stream;
    const uint8_t* m_Baseline = nullptr;
    size_t m_BaselineSize = 0;
    size_t m_BaselineReadPosition = 0;
    std::vector<uint8_t>* m_NextBaseline = nullptr;
    bool m_IsReading;
    bool m_IsChanged = false;
    bool m_IsReadOk = true;
};
