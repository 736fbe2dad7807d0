#pragma once
#include <cstdio>
#include <string>

// One open file with a current position; the engine's only way to read and write files on disk.
// Not thread-safe: a File belongs to one owner (a cacher, a loader) at a time.
class File
{
public:
    // Open modes.
    enum
    {
        kReadPermission = 0,      // "rb"
        kWritePermission = 1,     // "wb": creates or truncates
        kReadWritePermission = 2, // "r+b"
        kAppendPermission = 3,    // "ab": the position is where the stream starts writing
    };
    // Open flags.
    enum
    {
        kSilentReturnOnOpenFail = 0x1, // no report when the open fails
        kRetryOnOpenFail = 0x2,        // up to 5 tries, 0.2 s apart
    };
    // Lock modes.
    enum LockMode
    {
        kUnlock = 0,
        kSharedLock = 1,
        kExclusiveLock = 2,
    };

    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Closes what is open first. False when the file could not be opened (reported unless silent).
    bool Open(const std::string& path, int mode, int flags = 0);
    // Always true; a failing close is reported.
    bool Close();
    bool IsOpen() const { return m_File != nullptr; }

    // Bytes read from position on; 0 and position -1 after a failed seek or read.
    int Read(int position, void* buffer, int count);
    // True only when every byte was written; position -1 after a failure.
    bool Write(int position, const void* data, int count);
    // Appends at the current position; a short write leaves the position unchanged.
    bool Write(const void* data, int count);
    // Advisory lock on the open file; without wait the attempt does not block.
    bool Lock(LockMode mode, bool wait);

    int GetPosition() const { return m_Position; }
    const std::string& GetPath() const { return m_Path; }

private:
    bool SeekFor(int position, bool forWriting);

    int m_Position;
    std::string m_Path;
    FILE* m_File;
    // A stream switching between reading and writing must seek in between.
    enum class LastAccess
    {
        None,
        Read,
        Write
    } m_LastAccess;
};
