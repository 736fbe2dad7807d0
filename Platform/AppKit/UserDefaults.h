#pragma once
#include <map>
#include <mutex>
#include <string>

// The player's persistent key-value store: integers and strings under text keys, kept in one file per player.
// Writes go to memory at once and reach the file at Synchronize, which replaces the file atomically (a
// temporary file renamed over it), so a crash leaves either the old or the new contents, never a mix.
// Any thread may call; one lock guards the table.
class UserDefaults
{
public:
    // The store of the running player; its file is set by Open (before that it only lives in memory).
    static UserDefaults& Standard();

    // Loads the file at path. A missing file starts empty; an unreadable or corrupt one is reported, starts
    // empty and is replaced at the next Synchronize. False only when the file exists but could not be used.
    bool Open(const std::string& path);
    const std::string& GetPath() const { return m_Path; }

    void SetInteger(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    // The stored value as text (an integer in decimal); false when the key is absent.
    bool TryGetString(const std::string& key, std::string& value) const;
    bool HasKey(const std::string& key) const;
    void RemoveAll();

    // Writes the table to the file when it changed since the last write. False (reported) when the file
    // could not be written; the previous file then stays as it was.
    bool Synchronize();

private:
    struct Value
    {
        bool isInteger = false;
        int integer = 0;
        std::string text;
    };

    bool Parse(const std::string& contents);
    std::string Serialize() const;

    mutable std::mutex m_Lock;
    std::map<std::string, Value> m_Values;
    std::string m_Path;
    bool m_IsDirty = false;
};
