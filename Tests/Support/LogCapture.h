#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Utilities/LogAssert.h"

// Records every report made while it lives (through the log callback) and the console text
// (through a temporary file), so tests can assert on the engine's own messages.
class LogCapture
{
public:
    struct Entry
    {
        std::string message;
        std::string stackTrace;
        int logType;
    };

    LogCapture()
    {
        Current() = this;
        m_Console = tmpfile();
        EnableConsoleOutput();
        SetConsoleOutputFile(m_Console);
        SetLogCallback(&LogCapture::Record, true);
    }
    ~LogCapture()
    {
        SetLogCallback(nullptr, false);
        SetConsoleOutputFile(nullptr);
        if (m_Console)
            fclose(m_Console);
        Current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return m_Entries; }
    size_t Count() const { return m_Entries.size(); }
    void Clear() { m_Entries.clear(); }

    // True when some report's message contains the text.
    bool Contains(const std::string& text) const
    {
        for (const Entry& entry : m_Entries)
            if (entry.message.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Everything printed to the console so far.
    std::string Console() const
    {
        std::string text;
        if (!m_Console)
            return text;
        fflush(m_Console);
        long end = ftell(m_Console);
        rewind(m_Console);
        text.resize(static_cast<size_t>(end));
        size_t read = fread(text.data(), 1, text.size(), m_Console);
        text.resize(read);
        fseek(m_Console, 0, SEEK_END);
        return text;
    }

private:
    static LogCapture*& Current()
    {
        static LogCapture* current = nullptr;
        return current;
    }
    static void Record(const std::string& message, const std::string& stackTrace, int logType)
    {
        if (Current())
            Current()->m_Entries.push_back({message, stackTrace, logType});
    }

    std::vector<Entry> m_Entries;
    FILE* m_Console = nullptr;
};
