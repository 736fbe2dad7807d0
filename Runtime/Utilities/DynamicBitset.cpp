/*
 * Keeps the bits past Size() in the last word at zero: every call that can leave them set
 * (resizing, filling) ends with ClearUnusedBits. Count and the defaulted equality read whole
 * words, so they depend on that.
 */
#include "Runtime/Utilities/DynamicBitset.h"

#include <bit>

namespace
{
size_t WordsFor(size_t bitCount)
{
    // Rounds up: 33 bits need 2 words, 32 need 1, and 0 need none.
    return (bitCount + 31) / 32;
}
} // namespace

void DynamicBitset::Resize(size_t bitCount)
{
    m_Words.assign(WordsFor(bitCount), 0u);
    if (bitCount == 0)
        m_Words.shrink_to_fit();
    m_BitCount = bitCount;
}

void DynamicBitset::ResizeWithValue(size_t bitCount, bool value)
{
    if (bitCount == 0)
    {
        Resize(0);
        return;
    }
    size_t oldCount = m_BitCount;
    m_Words.resize(WordsFor(bitCount), value ? ~0u : 0u);
    // Updated before the loop, since Set ignores indices at or past m_BitCount.
    m_BitCount = bitCount;
    // The old last word's spare bits were clear; give the new bits in it the value too.
    if (value)
        for (size_t i = oldCount; i < bitCount && (i & 31) != 0; ++i)
            Set(i, true);
    ClearUnusedBits();
}

void DynamicBitset::Set(size_t index, bool value)
{
    if (index >= m_BitCount)
        return;
    uint32_t mask = 1u << (index & 31);
    if (value)
        m_Words[index >> 5] |= mask;
    else
        m_Words[index >> 5] &= ~mask;
}

void DynamicBitset::SetAll(bool value)
{
    for (uint32_t& word : m_Words)
        word = value ? ~0u : 0u;
    ClearUnusedBits();
}

size_t DynamicBitset::Count() const
{
    size_t count = 0;
    for (uint32_t word : m_Words)
        count += static_cast<size_t>(std::popcount(word));
    return count;
}

void DynamicBitset::ClearUnusedBits()
{
    // Bits in use in the last word. For example, 40 bits give 8 and the mask 0xFF, while 0 means
    // the last word is full.
    size_t used = m_BitCount & 31;
    if (used != 0 && !m_Words.empty())
        m_Words.back() &= (1u << used) - 1u;
}
