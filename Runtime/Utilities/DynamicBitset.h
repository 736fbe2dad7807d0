#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A resizable bit array over 32-bit words: bit i is bit (i mod 32) of word i / 32. Bits past the end are
// never set, so a grown array reads its new bits as the value it was grown with.
class DynamicBitset
{
public:
    // One bit of an array, writable through assignment.
    class Reference
    {
    public:
        Reference(DynamicBitset& bits, size_t index) : m_Bits(bits), m_Index(index) {}
        Reference& operator=(bool value)
        {
            m_Bits.Set(m_Index, value);
            return *this;
        }
        Reference& operator=(const Reference& other) { return *this = static_cast<bool>(other); }
        operator bool() const { return m_Bits.Test(m_Index); }

    private:
        DynamicBitset& m_Bits;
        size_t m_Index;
    };

    DynamicBitset() : m_BitCount(0) {}
    explicit DynamicBitset(size_t bitCount) : m_BitCount(0) { Resize(bitCount); }

    // Sets the bit count with every bit clear; 0 bits hold no storage.
    void Resize(size_t bitCount);
    // Changes the bit count keeping the existing bits; new bits take value. 0 frees the storage.
    void ResizeWithValue(size_t bitCount, bool value);

    size_t Size() const { return m_BitCount; }
    size_t WordCount() const { return m_Words.size(); }

    // Bits outside the array read as clear; writes to them are ignored.
    bool Test(size_t index) const { return index < m_BitCount && (m_Words[index >> 5] & (1u << (index & 31))) != 0; }
    void Set(size_t index, bool value = true);
    void Reset(size_t index) { Set(index, false); }
    void SetAll(bool value);
    size_t Count() const;

    bool operator[](size_t index) const { return Test(index); }
    Reference operator[](size_t index) { return Reference(*this, index); }

    bool operator==(const DynamicBitset& other) const = default;

private:
    void ClearUnusedBits();

    std::vector<uint32_t> m_Words;
    size_t m_BitCount;
};
