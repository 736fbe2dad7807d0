// Wraps a stdio stream with a cached position and the direction of the last access. Reads and
// writes at the cached position skip fseek unless the stream switches between reading and writing,
// which C streams need a seek for. After a failed seek, read or positioned write the position is
// -1, which makes the next positioned call seek. Open retries on request, and Lock takes flock
// locks on the stream's descriptor.
#define OXBEL_LOG_FILE "Runtime/Utilities/File"
#include "Runtime/Utilities/File.h"

#include <sys/file.h>
#include <unistd.h>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Indexed by the open mode, whose range Open checks first.
const char* const kOpenModes[] = {"rb", "wb", "r+b", "ab"};
const int kOpenTries = 5;
const useconds_t kRetryDelayMicroseconds = 200000;
} // namespace

File::File() : m_Position(0), m_File(nullptr), m_LastAccess(LastAccess::None) {}

bool File::SeekFor(int position, bool forWriting)
{
    LastAccess access = forWriting ? LastAccess::Write : LastAccess::Read;
    // Example: after a Read that left the position at 100, Write(100, ...) still seeks because the
    // direction changes. Right after Open, either direction proceeds at the cached position
    // without a seek.
    if (position != m_Position || (m_LastAccess != LastAccess::None && m_LastAccess != access))
    {
        if (fseek(m_File, position, SEEK_SET) != 0)
        {
            m_Position = -1;
            return false;
        }
        m_Position = position;
    }
    m_LastAccess = access;
    return true;
}

File::~File()
{
    if (m_File)
        Close();
}

bool File::Open(const std::string& path, int mode, int flags)
{
    // Close clears m_Path, so the new path is stored after it.
    Close();
    m_Path = path;
    if (mode < kReadPermission || mode > kAppendPermission)
    {
        ErrorString(Format("Invalid open mode %d for file at path: %s", mode, path.c_str()));
        return false;
    }
    int tries = (flags & kRetryOnOpenFail) ? kOpenTries : 1;
    for (int i = 0; i < tries && !m_File; ++i)
    {
        if (i > 0)
            usleep(kRetryDelayMicroseconds);
        m_File = fopen(path.c_str(), kOpenModes[mode]);
    }
    if (!m_File)
    {
        if (!(flags & kSilentReturnOnOpenFail))
            ErrorString("Failed to open file at path: " + path);
        return false;
    }
    m_Position = mode == kAppendPermission ? static_cast<int>(ftell(m_File)) : 0;
    m_LastAccess = LastAccess::None;
    return true;
}

bool File::Close()
{
    if (m_File)
    {
        if (fclose(m_File) != 0)
            ErrorString("Closing file " + m_Path);
        m_File = nullptr;
    }
    m_Path.clear();
    return true;
}

int File::Read(int position, void* buffer, int count)
{
    if (!m_File)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (count <= 0)
        return 0;
    if (!SeekFor(position, false))
        return 0;
    size_t read = fread(buffer, 1, static_cast<size_t>(count), m_File);
    // A short read without a stream error is the end of the file, and the bytes read are counted
    // and returned. For example, 4 come back when 10 are asked for and 4 remain.
    if (read != static_cast<size_t>(count) && ferror(m_File))
    {
        // Clears the error flag so later calls on the stream are not failed by it.
        clearerr(m_File);
        m_Position = -1;
        return 0;
    }
    m_Position += static_cast<int>(read);
    return static_cast<int>(read);
}

bool File::Write(int position, const void* data, int count)
{
    if (!m_File)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (!SeekFor(position, true))
        return false;
    // The seek comes before the count test, so a zero-byte positioned write still moves to
    // position.
    if (count <= 0)
        return count == 0;
    size_t written = fwrite(data, 1, static_cast<size_t>(count), m_File);
    if (written != static_cast<size_t>(count))
    {
        clearerr(m_File);
        m_Position = -1;
        return false;
    }
    m_Position += count;
    return true;
}

bool File::Write(const void* data, int count)
{
    if (!m_File)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (count <= 0)
        return count == 0;
    if (m_LastAccess == LastAccess::Read && !SeekFor(m_Position, true))
        return false;
    m_LastAccess = LastAccess::Write;
    size_t written = fwrite(data, 1, static_cast<size_t>(count), m_File);
    if (written != static_cast<size_t>(count))
    {
        clearerr(m_File);
        return false;
    }
    m_Position += count;
    return true;
}

bool File::Lock(LockMode mode, bool wait)
{
    if (!m_File)
        return false;
    // Any mode other than unlock or shared takes an exclusive lock.
    int operation = mode == kUnlock ? LOCK_UN : mode == kSharedLock ? LOCK_SH : LOCK_EX;
    if (!wait)
        operation |= LOCK_NB;
    return flock(fileno(m_File), operation) == 0;
}
