#include "Runtime/Serialize/OxbelWebHeader.h"

#include <algorithm>
#include <cstring>

namespace
{
const char kSignature[] = "OxbelWeb";

// Reads fields in order from a byte range; every read fails once the range is used up.
class FieldReader
{
public:
    FieldReader(const unsigned char* begin, const unsigned char* end) : m_Cursor(begin), m_End(end) {}

    bool ReadString(std::string& out)
    {
        const unsigned char* nul = std::find(m_Cursor, m_End, 0);
        if (nul == m_End)
            return false;
        out.assign(reinterpret_cast<const char*>(m_Cursor), static_cast<size_t>(nul - m_Cursor));
        m_Cursor = nul + 1;
        return true;
    }
    bool ReadU32(unsigned int& out)
    {
        if (m_End - m_Cursor < 4)
            return false;
        out = (static_cast<unsigned int>(m_Cursor[0]) << 24) | (m_Cursor[1] << 16) | (m_Cursor[2] << 8) | m_Cursor[3];
        m_Cursor += 4;
        return true;
    }
    size_t Remaining() const { return static_cast<size_t>(m_End - m_Cursor); }

private:
    const unsigned char* m_Cursor;
    const unsigned char* m_End;
};
} // namespace

int ParseOxbelWebHeader(OxbelWebHeader& header, const unsigned char* begin, const unsigned char* end)
{
    if (begin == end)
        return kOxbelWebIncomplete;
    size_t available = static_cast<size_t>(end - begin);
    // The signature is judged on what is there: a prefix that differs is invalid at once.
    size_t compared = std::min(available, sizeof(kSignature));
    if (memcmp(begin, kSignature, compared) != 0)
        return kOxbelWebInvalid;
    FieldReader reader(begin, end);
    std::string signature;
    unsigned int levelCount = 0;
    if (!reader.ReadString(signature) || !reader.ReadU32(header.streamVersion) ||
        !reader.ReadString(header.firstVersion) || !reader.ReadString(header.secondVersion) ||
        !reader.ReadU32(header.unnamed) || !reader.ReadU32(header.headerSize) ||
        !reader.ReadU32(header.minimumLevelCount) || !reader.ReadU32(levelCount))
        return kOxbelWebIncomplete;
    if (levelCount < header.minimumLevelCount)
        return kOxbelWebInvalid;
    // The table is read from the bytes at hand: a count larger than they can hold is incomplete, and nothing is
    // sized from the count alone.
    if (reader.Remaining() / 8 < levelCount)
        return kOxbelWebIncomplete;
    header.levels.resize(levelCount);
    for (auto& level : header.levels)
        reader.ReadU32(level.first), reader.ReadU32(level.second);
    header.completeSize = 0;
    if (header.streamVersion >= 2 && !reader.ReadU32(header.completeSize))
        return kOxbelWebIncomplete;
    if (available < header.headerSize)
        return kOxbelWebIncomplete;
    header.isParsed = true;
    return kOxbelWebParsed;
}
