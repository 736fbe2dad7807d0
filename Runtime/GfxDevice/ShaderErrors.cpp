/*
 * Keeps one load's diagnostics sorted by line, then message, drops duplicates, and answers whether
 * any entry is an error.
 */
#include "Runtime/GfxDevice/ShaderErrors.h"

#include <algorithm>

void ShaderErrors::AddShaderError(const std::string& message, int line, bool isWarning)
{
    auto before = [](const Entry& entry, const Entry& key)
    { return entry.line != key.line ? entry.line < key.line : entry.message < key.message; };
    Entry entry{message, line, isWarning};
    auto position = std::lower_bound(m_Entries.begin(), m_Entries.end(), entry, before);
    // A duplicate is judged by line and message only, so the first entry's warning flag is kept.
    if (position != m_Entries.end() && position->line == line && position->message == message)
        return;
    m_Entries.insert(position, std::move(entry));
}

bool ShaderErrors::HasErrors() const
{
    return std::any_of(m_Entries.begin(), m_Entries.end(), [](const Entry& entry) { return !entry.isWarning; });
}
