// Keeps the player's preferences in memory as keys, each with an integer or text value, loaded
// from one file by Open and written back by Synchronize. Open reads the file and then, under the
// lock, resets the store to that path. A file that could not be read makes the store read-only for
// the run, while an oversized or unparsable one is renamed aside and the store starts empty.
// Setters only change memory and mark the store dirty; Synchronize serializes everything to a
// temporary file beside the target, flushes it and renames it over the target. The path, values
// and flags are touched only under the one mutex.
#define OXBEL_LOG_FILE "Platform/AppKit/UserDefaults"
#include "Platform/AppKit/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "Platform/AppKit/LocalFiles.h"
#include "Runtime/Utilities/LogAssert.h"

// File layout: a header line, then one line per key in key order. Keys and strings carry their byte length,
// so any bytes (new lines included) survive:
//   OxbelPrefs 1
//   i <key length>:<key> <decimal value>
//   s <key length>:<key> <text length>:<text>
static const char kHeader[] = "OxbelPrefs 1\n";

UserDefaults& UserDefaults::Standard()
{
    static UserDefaults defaults;
    return defaults;
}

namespace
{
// Preferences are small; a bigger file is not ours to read whole, and the store never writes one.
const long long kMaxFileBytes = 4 << 20;
} // namespace

bool UserDefaults::Open(const std::string& path)
{
    // The file is read before the lock is taken, so a slow read does not hold up other callers of
    // the store.
    std::string contents;
    LocalFileRead result = ReadLocalFile(path, kMaxFileBytes, contents);
    std::string readError = DescribeLocalFileFault(result, kMaxFileBytes);

    std::lock_guard<std::mutex> lock(m_Lock);
    m_Path = path;
    m_Values.clear();
    m_IsDirty = false;
    m_IsWritable = true;
    // A temporary file left by a write that never finished holds nothing the store still needs.
    unlink((path + ".tmp").c_str());
    // A missing file is no fault: the store starts empty and stays writable.
    switch (result)
    {
    case LocalFileRead::Missing:
        return true;
    case LocalFileRead::Failed:
    case LocalFileRead::NotRegular:
        // The user's values may be intact behind a passing fault: never overwrite what could not be read.
        m_IsWritable = false;
        ErrorString(Format("Player preferences '%s' could not be read (%s); the file is left as it is and changes "
                           "made in this run are not saved",
                           path.c_str(), readError.c_str()));
        return false;
    case LocalFileRead::TooLarge:
        return MoveAside(Format("are larger than %lld bytes", kMaxFileBytes));
    case LocalFileRead::Read:
        break;
    }
    if (!Parse(contents))
    {
        // Parse may have stored some keys before it failed, so they are dropped and the store
        // starts empty.
        m_Values.clear();
        return MoveAside("are corrupt");
    }
    return true;
}

bool UserDefaults::MoveAside(const std::string& fault)
{
    // An earlier copy may be the only one of the user's progress: it is never written over.
    std::string aside = FreeCorruptCopyName(m_Path);
    // An empty name means no free copy slot is left. In either failing case the original file
    // stays where it is and the store becomes read-only for the run.
    if (aside.empty() || rename(m_Path.c_str(), aside.c_str()) != 0)
    {
        m_IsWritable = false;
        ErrorString(Format("Player preferences '%s' %s and could not be moved aside (%s); the file is left as it "
                           "is and changes made in this run are not saved",
                           m_Path.c_str(), fault.c_str(),
                           aside.empty()
                               ? Format("%d copies of corrupt files are kept already", kMaxCorruptFileCopies).c_str()
                               : strerror(errno)));
        return false;
    }
    SyncFolderOf(m_Path);
    ErrorString(Format("Player preferences '%s' %s; the file was moved to '%s' and empty preferences are used",
                       m_Path.c_str(), fault.c_str(), aside.c_str()));
    return true;
}

// Reads "<length>:<bytes>" at position; false on any malformed or out-of-range length.
static bool ReadCounted(const std::string& text, size_t& position, std::string& out)
{
    size_t colon = text.find(':', position);
    if (colon == std::string::npos || colon == position || colon - position > 10)
        return false;
    size_t length = 0;
    for (size_t i = position; i < colon; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        length = length * 10 + static_cast<size_t>(text[i] - '0');
    }
    // Written as a subtraction so no sum can overflow; colon is a valid index here, so text.size()
    // - colon - 1 never goes below zero.
    if (length > text.size() - colon - 1)
        return false;
    out.assign(text, colon + 1, length);
    // Example: "3:abc\n" at position 0 gives colon 1, length 3, out "abc" and position 5, which is
    // on the new line.
    position = colon + 1 + length;
    return true;
}

static bool ReadInteger(const std::string& text, size_t& position, int& out)
{
    size_t end = text.find('\n', position);
    if (end == std::string::npos || end == position)
        return false;
    std::string digits = text.substr(position, end - position);
    char* stop = nullptr;
    errno = 0;
    long long value = strtoll(digits.c_str(), &stop, 10);
    // A stop that is not at the end means text follows the number, as in "12x"; values outside the
    // 32-bit int range are rejected rather than cut.
    if (errno != 0 || *stop != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int>(value);
    // Left on the new line, which Parse checks and steps over, just as it does after a counted
    // string.
    position = end;
    return true;
}

bool UserDefaults::Parse(const std::string& contents)
{
    // Example: "OxbelPrefs 1\ni 5:score 42\ns 4:name 3:Ann\n" parses to score = 42 and name =
    // "Ann"; a file without this exact header line counts as corrupt.
    if (contents.compare(0, sizeof(kHeader) - 1, kHeader) != 0)
        return false;
    size_t position = sizeof(kHeader) - 1;
    while (position < contents.size())
    {
        char kind = contents[position];
        if ((kind != 'i' && kind != 's') || position + 1 >= contents.size() || contents[position + 1] != ' ')
            return false;
        position += 2;
        std::string key;
        if (!ReadCounted(contents, position, key) || position >= contents.size() || contents[position] != ' ')
            return false;
        ++position;
        Value value;
        value.isInteger = kind == 'i';
        if (value.isInteger ? !ReadInteger(contents, position, value.integer)
                            : !ReadCounted(contents, position, value.text))
            return false;
        if (position >= contents.size() || contents[position] != '\n')
            return false;
        ++position;
        // A key that appears twice keeps its last value.
        m_Values[key] = std::move(value);
    }
    return true;
}

std::string UserDefaults::Serialize() const
{
    std::string out = kHeader;
    for (const auto& [key, value] : m_Values)
    {
        out += value.isInteger ? "i " : "s ";
        out += std::to_string(key.size()) + ":" + key + " ";
        if (value.isInteger)
            out += std::to_string(value.integer);
        else
            out += std::to_string(value.text.size()) + ":" + value.text;
        out += '\n';
    }
    return out;
}

void UserDefaults::SetInteger(const std::string& key, int value)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    Value& slot = m_Values[key];
    slot.isInteger = true;
    slot.integer = value;
    // Clearing the other member keeps a slot that changed kind from carrying stale data; Serialize
    // and TryGetString read only the member that isInteger selects.
    slot.text.clear();
    m_IsDirty = true;
}

void UserDefaults::SetString(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    Value& slot = m_Values[key];
    slot.isInteger = false;
    slot.integer = 0;
    slot.text = value;
    m_IsDirty = true;
}

bool UserDefaults::TryGetString(const std::string& key, std::string& value) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    auto found = m_Values.find(key);
    if (found == m_Values.end())
        return false;
    // Integers come back as their decimal text, so a key set with SetInteger(k, 7) reads back as
    // "7".
    value = found->second.isInteger ? std::to_string(found->second.integer) : found->second.text;
    return true;
}

bool UserDefaults::HasKey(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Values.count(key) != 0;
}

void UserDefaults::RemoveAll()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Values.clear();
    m_IsDirty = true;
}

static bool WriteAll(int descriptor, const std::string& data)
{
    size_t written = 0;
    while (written < data.size())
    {
        ssize_t count = write(descriptor, data.data() + written, data.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        // A write that returns 0 bytes makes no progress, so it ends the loop as a failure instead
        // of spinning.
        if (count <= 0)
            return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

bool UserDefaults::Synchronize()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // With nothing changed, or no path set, nothing is written and the call succeeds.
    if (!m_IsDirty || m_Path.empty())
        return true;
    // Open reported why the file must stay as it is.
    if (!m_IsWritable)
        return false;
    std::string data = Serialize();
    RETURN_IF(static_cast<long long>(data.size()) > kMaxFileBytes, false,
              "Player preferences are not saved to '%s': they take %zu bytes, more than the %lld allowed",
              m_Path.c_str(), data.size(), kMaxFileBytes);
    // The temporary file sits beside the target so the rename stays within one file system and is atomic.
    std::string temporary = m_Path + ".tmp";
    int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    RETURN_IF(descriptor < 0, false, "Player preferences could not be written to '%s': %s", temporary.c_str(),
              strerror(errno));
    // fsync comes before the rename so the target never names a file whose bytes are not yet on
    // disk.
    bool ok = WriteAll(descriptor, data) && fsync(descriptor) == 0;
    int savedErrno = errno;
    ok = close(descriptor) == 0 && ok;
    if (ok && rename(temporary.c_str(), m_Path.c_str()) != 0)
    {
        savedErrno = errno;
        ok = false;
    }
    if (ok)
        SyncFolderOf(m_Path);
    else
    {
        // The temporary file is removed on any failure, and the target keeps its last complete
        // contents.
        unlink(temporary.c_str());
        ErrorString(
            Format("Player preferences could not be written to '%s': %s", m_Path.c_str(), strerror(savedErrno)));
        return false;
    }
    // The store stays dirty on every failure path above, so a later Synchronize tries again.
    m_IsDirty = false;
    return true;
}
