// Unpacks a zip archive with minizip into an existing folder and refuses entries that could land
// outside it. Each entry name is split into parts, with ".." and absolute names rejected. Folders
// are opened with openat relative to the previous descriptor, never through a link. Files are
// created fresh with O_EXCL after whatever stood under the name is removed. An Unpacking record
// carries the archive handle, destination descriptor, limits, bytes written so far and the failure
// reason, which UnzipArchive reports once at the end.
#define OXBEL_LOG_FILE "Platform/Services/ZipExtractor"
#include "Platform/Services/ZipExtractor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>
#include <vector>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Only entries made on a Unix host carry mode bits in the upper half of external_fa, so other
// hosts' entries skip the type check.
const int kUnixHost = 3; // "version made by" high byte of archives written on Unix

// Closes a file descriptor when it goes out of scope.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1) : m_Fd(fd) {}
    ~FileDescriptor() { Reset(-1); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_Fd; }
    void Reset(int fd)
    {
        // A negative value means no descriptor, so Reset(-1) closes the held one and leaves it
        // empty.
        if (m_Fd >= 0)
            close(m_Fd);
        m_Fd = fd;
    }

private:
    int m_Fd;
};

// The archive being unpacked, with the reason of the first failure.
struct Unpacking
{
    unzFile zip = nullptr;
    int destination = -1;
    UnzipLimits limits;
    uint64_t writtenBytes = 0;
    std::string failure;

    bool Fail(const std::string& entry, const std::string& why)
    {
        // Overwrites any earlier reason; every caller returns right after calling it, so the
        // reported reason is the first failure.
        failure = entry.empty() ? why : "entry \"" + entry + "\" " + why;
        return false;
    }
};

// The components of an entry's name, or false for a name that could leave the folder.
bool SplitEntryName(const std::string& name, std::vector<std::string>& parts)
{
    if (name.empty() || name[0] == '/')
        return false;
    size_t start = 0;
    // The condition start <= size lets a trailing slash yield one last empty part, which is then
    // skipped.
    while (start <= name.size())
    {
        size_t slash = name.find('/', start);
        std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // A ".." part anywhere refuses the name, so "a/../b" fails even though it would stay
        // inside.
        if (part == "..")
            return false;
        // Empty and "." parts drop out: "a//./b/" gives a, b.
        if (!part.empty() && part != ".")
            parts.push_back(part);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    // A name with no part left, such as "./", is refused.
    return !parts.empty();
}

// Opens (creating it when missing) the folder part inside the folder at, never through a link.
int OpenFolder(int at, const std::string& part)
{
    // An existing name passes mkdirat. The openat then fails unless the name is a real folder,
    // because O_NOFOLLOW refuses a link.
    if (mkdirat(at, part.c_str(), 0755) != 0 && errno != EEXIST)
        return -1;
    return openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool IsRefusedFileType(const unz_file_info64& info)
{
    if ((info.version >> 8) != kUnixHost)
        return false;
    // Type 0, meaning no type recorded, is accepted like a regular file.
    mode_t type = static_cast<mode_t>(info.external_fa >> 16) & S_IFMT;
    return type != 0 && type != S_IFREG && type != S_IFDIR;
}

bool CopyCurrentEntry(Unpacking& unpacking, int folder, const std::string& fileName, const std::string& entry)
{
    if (unzOpenCurrentFile(unpacking.zip) != UNZ_OK)
        return unpacking.Fail(entry, "cannot be read (encrypted or damaged)");
    // A file of the same name is replaced, not written through: it may be a link, or a hard link to a file
    // elsewhere.
    if (unlinkat(folder, fileName.c_str(), 0) != 0 && errno != ENOENT)
    {
        unzCloseCurrentFile(unpacking.zip);
        return unpacking.Fail(entry, std::string("cannot replace what is there: ") + strerror(errno));
    }
    // With O_EXCL and O_NOFOLLOW, creation fails if anything reappeared under the name after the
    // unlink, instead of writing through it.
    FileDescriptor file(openat(folder, fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    bool isCopied = file.Get() >= 0;
    std::string why = isCopied ? "" : std::string("cannot be written: ") + strerror(errno);
    std::vector<char> buffer(64 * 1024);
    while (isCopied)
    {
        // A result of 0 ends the entry, a negative result is a read error and a positive one is a
        // byte count.
        int count = unzReadCurrentFile(unpacking.zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (count == 0)
            break;
        // The total spans every entry, so the limit holds for the whole archive. It is checked
        // before each chunk is written. With a 100-byte limit, a first chunk of 65536 bytes is
        // refused and nothing of it is written.
        unpacking.writtenBytes += count > 0 ? static_cast<uint64_t>(count) : 0;
        if (count < 0)
            why = "is damaged";
        else if (unpacking.writtenBytes > unpacking.limits.maxTotalBytes)
            why = "passes the limit of " + std::to_string(unpacking.limits.maxTotalBytes) + " unpacked bytes";
        else if (write(file.Get(), buffer.data(), static_cast<size_t>(count)) != count)
            why = std::string("cannot be written: ") + strerror(errno);
        isCopied = why.empty();
    }
    // Closing checks the entry's CRC once the whole entry was read.
    if (unzCloseCurrentFile(unpacking.zip) != UNZ_OK && isCopied)
    {
        why = "is damaged (CRC mismatch)";
        isCopied = false;
    }
    // When the loop already failed, the close result is ignored and the loop's reason is kept.
    return isCopied || unpacking.Fail(entry, why);
}

bool UnpackCurrentEntry(Unpacking& unpacking)
{
    unz_file_info64 info;
    // A zip name length is a 16-bit field, at most 65535 bytes, so any name and its terminating
    // null fit here.
    std::vector<char> name(65536);
    if (unzGetCurrentFileInfo64(unpacking.zip, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK)
        return unpacking.Fail("", "the archive's directory is damaged");
    std::string entry(name.data(), strnlen(name.data(), name.size()));
    std::vector<std::string> parts;
    // A name holding a null byte comes out shorter than size_filename and is refused rather than
    // cut off at the null.
    if (entry.size() != info.size_filename || !SplitEntryName(entry, parts))
        return unpacking.Fail(entry, "would be written outside the destination folder");
    if (IsRefusedFileType(info))
        return unpacking.Fail(entry, "is a link or special file");
    // A trailing slash marks a folder entry, in which every part is a folder. Otherwise the last
    // part is the file name.
    bool isFolder = entry.back() == '/';
    // dup gives the walk its own descriptor, so each Reset closes the previous step without
    // closing the destination.
    FileDescriptor folder(dup(unpacking.destination));
    // Example: "a/b/c.txt" opens or creates a, then b inside it, and c.txt is written into b.
    for (size_t i = 0; i + (isFolder ? 0 : 1) < parts.size() && folder.Get() >= 0; ++i)
        folder.Reset(OpenFolder(folder.Get(), parts[i]));
    if (folder.Get() < 0)
        return unpacking.Fail(entry, std::string("cannot have its folder made: ") + strerror(errno));
    return isFolder || CopyCurrentEntry(unpacking, folder.Get(), parts.back(), entry);
}

bool UnpackAll(Unpacking& unpacking)
{
    unz_global_info64 global;
    if (unzGetGlobalInfo64(unpacking.zip, &global) != UNZ_OK)
        return unpacking.Fail("", "the archive's directory is damaged");
    // Checked once from the directory's stated count, and again while walking in case more entries
    // are found than it states.
    if (global.number_entry > unpacking.limits.maxEntries)
        return unpacking.Fail("", "holds more than " + std::to_string(unpacking.limits.maxEntries) + " entries");
    size_t entries = 0;
    int step = unzGoToFirstFile(unpacking.zip);
    for (; step == UNZ_OK; step = unzGoToNextFile(unpacking.zip))
    {
        if (++entries > unpacking.limits.maxEntries)
            return unpacking.Fail("", "holds more than " + std::to_string(unpacking.limits.maxEntries) + " entries");
        if (!UnpackCurrentEntry(unpacking))
            return false;
    }
    // The walk ending on anything but the end of the list means the directory could not be read
    // through.
    return step == UNZ_END_OF_LIST_OF_FILE || unpacking.Fail("", "the archive's directory is damaged");
}
} // namespace

bool UnzipArchive(const std::string& zipPath, const std::string& destinationFolder, const UnzipLimits& limits)
{
    Unpacking unpacking;
    unpacking.limits = limits;
    // O_NOFOLLOW refuses a destination folder that is itself a link.
    FileDescriptor destination(open(destinationFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    unpacking.destination = destination.Get();
    bool isUnpacked = false;
    if (unpacking.destination < 0)
        unpacking.Fail("", "the destination folder " + destinationFolder + " cannot be opened: " + strerror(errno));
    else if (!(unpacking.zip = unzOpen64(zipPath.c_str())))
        unpacking.Fail("", "cannot be opened as a zip archive");
    else
        isUnpacked = UnpackAll(unpacking);
    // The archive is closed on every path; the destination descriptor closes with its wrapper.
    if (unpacking.zip)
        unzClose(unpacking.zip);
    // Entries written before a failure stay in the destination folder.
    if (!isUnpacked)
        ErrorString(Format("Unzipping %s failed: %s", zipPath.c_str(), unpacking.failure.c_str()));
    return isUnpacked;
}
