/*
 * Reads the player's small local files within a byte bound. Each file is opened without blocking,
 * checked to be a regular file within the bound, and read in chunks. Also picks an unused name for
 * a copy of a corrupt file, and syncs a folder after a rename.
 */
#include "Platform/AppKit/LocalFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

LocalFileRead ReadLocalFile(const std::string& path, size_t maxBytes, std::string& contents)
{
    contents.clear();
    // Without O_NONBLOCK, opening a pipe would wait for a writer for ever.
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return errno == ENOENT ? LocalFileRead::Missing : LocalFileRead::Failed;
    struct stat status;
    LocalFileRead result = LocalFileRead::Read;
    if (fstat(descriptor, &status) != 0)
        result = LocalFileRead::Failed;
    else if (!S_ISREG(status.st_mode))
        result = LocalFileRead::NotRegular;
    else if (static_cast<unsigned long long>(status.st_size) > maxBytes)
        result = LocalFileRead::TooLarge;
    char buffer[4096];
    while (result == LocalFileRead::Read)
    {
        ssize_t count = read(descriptor, buffer, sizeof(buffer));
        // A read interrupted by a signal is retried.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            result = LocalFileRead::Failed;
        else if (count == 0)
            break;
        else if (contents.size() + static_cast<size_t>(count) > maxBytes)
            result = LocalFileRead::TooLarge;
        else
            contents.append(buffer, static_cast<size_t>(count));
    }
    // errno is kept across close so DescribeLocalFileFault can still report the fault of the read.
    int savedErrno = errno;
    close(descriptor);
    errno = savedErrno;
    // Any failure returns empty contents, never a partial read.
    if (result != LocalFileRead::Read)
        contents.clear();
    return result;
}

std::string DescribeLocalFileFault(LocalFileRead result, size_t maxBytes)
{
    switch (result)
    {
    case LocalFileRead::TooLarge:
        return "it is larger than " + std::to_string(maxBytes) + " bytes";
    case LocalFileRead::NotRegular:
        return "it is not a regular file";
    case LocalFileRead::Missing:
    case LocalFileRead::Failed:
        return strerror(errno);
    case LocalFileRead::Read:
        break;
    }
    return std::string();
}

std::string FreeCorruptCopyName(const std::string& path)
{
    for (int copy = 1; copy <= kMaxCorruptFileCopies; ++copy)
    {
        std::string name = path + ".corrupt";
        if (copy > 1)
        {
            name += '.';
            name += std::to_string(copy);
        }
        struct stat status;
        // lstat makes even a dangling symlink count as taken. Only ENOENT marks a name free; any
        // other error skips that name.
        if (lstat(name.c_str(), &status) != 0 && errno == ENOENT)
            return name;
    }
    return std::string();
}

void SyncFolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    // Examples: "a.txt" gives ".", "/a" gives "/", and "dir/a" gives "dir".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    fsync(descriptor);
    close(descriptor);
}
