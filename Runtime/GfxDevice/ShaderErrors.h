#pragma once
#include <string>
#include <vector>

// The problems of one shader load (scanner, parser, conversion), collected instead of thrown; a load that keeps a
// non-warning entry fails. Owned by the load. Entries are kept ordered by line, then message (byte-wise); an entry
// whose line and message equal an existing one's is not added again.
class ShaderErrors
{
public:
    struct Entry
    {
        std::string message;
        int line; // -1 or 0 when no line applies
        bool isWarning;
    };

    void AddShaderError(const std::string& message, int line, bool isWarning);
    // True when any entry is an error (not a warning).
    bool HasErrors() const;
    bool IsEmpty() const { return m_Entries.empty(); }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    void Clear() { m_Entries.clear(); }

private:
    std::vector<Entry> m_Entries;
};
