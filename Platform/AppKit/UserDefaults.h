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

    // Loads the file at path and removes a temporary file a failed write left beside it. A missing file starts
    // empty. A corrupt one, or one over a few MB (not read whole), is moved aside to path + ".corrupt" (or, when
    // that exists, ".corrupt.2", ".corrupt.3"...: no copy is written over) and the store starts empty. One that
    // could not be read (permissions, I/O error, not a regular file: a pipe is never waited on) is reported and
    // left untouched: the store starts empty and never writes over it. False only when the file exists but could
    // not be used.
    bool Open(const std::string& path);
    const std::string& GetPath() const { return m_Path; }

    void SetInteger(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    // The stored value as text (an integer in decimal); false when the key is absent.
    bool TryGetString(const std::string& key, std::string& value) const;
    bool HasKey(const std::string& key) const;
    void RemoveAll();

    // Writes the table to the file when it changed since the last write, and syncs the folder after the
    // rename. False when the file could not be written (reported), or may not be (reported by Open); the
    // previous file then stays as it was.
    bool Synchronize();

private:
    struct Value
    {
        bool isInteger = false;
        int integer = 0;
        std::string text;
    };

    bool Parse(const std::string& contents);
    // Renames the unusable file at m_Path to a free ".corrupt" name beside it and reports the fault; m_Lock held.
    bool MoveAside(const std::string& fault);
    std::string Serialize() const;

    mutable std::mutex m_Lock;
    std::map<std::string, Value> m_Values;
    std::string m_Path;
    bool m_IsDirty = false;
    bool m_IsWritable = true; // false while the file could not be read, so it is never overwritten
};
