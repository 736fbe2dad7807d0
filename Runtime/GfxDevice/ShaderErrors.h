#pragma once
#include <string>
#include <vector>

// The problems of one shader load, collected instead of thrown; a load that keeps a non-warning entry fails.
// Owned by the load. A minimal form holding what the state and binding code records; the parse driver builds on it.
class ShaderErrors
{
public:
    struct Entry
    {
        std::string message;
        int line;
        bool isWarning;
    };

    void AddShaderError(const std::string& message, int line, bool isWarning)
    {
        m_Entries.push_back({message, line, isWarning});
    }
    bool HasErrors() const
    {
        for (const Entry& entry : m_Entries)
            if (!entry.isWarning)
                return true;
        return false;
    }
    bool IsEmpty() const { return m_Entries.empty(); }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    void Clear() { m_Entries.clear(); }

private:
    std::vector<Entry> m_Entries;
};
