// Implements the path helpers with POSIX calls: each public function resolves its path with
// MakeAbsolutePath against the string held by BasePath, then works on the absolute path. The two
// recursive walkers, DeleteAbsolute and IsFileLockedAbsolute, take absolute paths, use lstat so
// symbolic links are handled as links, and skip the "." and ".." entries. Failures come back as
// false; File opens without the silent flag also report them.
#define OXBEL_LOG_FILE "Runtime/Utilities/File"
#include "Runtime/Utilities/FileUtilities.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
std::string& BasePath()
{
    static std::string basePath;
    return basePath;
}

bool EndsWithIgnoringCase(const std::string& text, const char* suffix)
{
    size_t length = strlen(suffix);
    return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, suffix) == 0;
}

bool DeleteAbsolute(const std::string& path)
{
    struct stat status;
    // lstat sees a symbolic link as itself, so the branch below unlinks a link rather than walking
    // its target.
    if (lstat(path.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
        return unlink(path.c_str()) == 0;

    DIR* directory = opendir(path.c_str());
    if (!directory)
        return false;
    bool success = true;
    while (dirent* entry = readdir(directory))
    {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
            continue;
        // The first entry that cannot be removed ends the walk; the directory stream is still
        // closed and rmdir is skipped.
        if (!DeleteAbsolute(JoinPath(path, entry->d_name)))
        {
            success = false;
            break;
        }
    }
    closedir(directory);
    return success && rmdir(path.c_str()) == 0;
}

bool IsFileLockedAbsolute(const std::string& path)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0)
        return false;
    if (S_ISDIR(status.st_mode))
    {
        DIR* directory = opendir(path.c_str());
        if (!directory)
            return false;
        bool locked = false;
        while (!locked)
        {
            dirent* entry = readdir(directory);
            if (!entry)
                break;
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                locked = IsFileLockedAbsolute(JoinPath(path, entry->d_name));
        }
        closedir(directory);
        return locked;
    }
    if (!S_ISREG(status.st_mode))
        return false;
    File file;
    // A regular file that cannot be opened for reading counts as locked; this open is not silent,
    // so the failure is also reported.
    if (!file.Open(path, File::kReadPermission))
        return true;
    // A non-blocking exclusive lock. Any failure to get it counts as locked, and the File
    // destructor closes the stream either way.
    if (!file.Lock(File::kExclusiveLock, false))
        return true;
    file.Lock(File::kUnlock, false);
    return false;
}
} // namespace

void SetBasePath(const std::string& path)
{
    BasePath() = path;
}

const std::string& GetBasePath()
{
    return BasePath();
}

bool IsAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

std::string MakeAbsolutePath(const std::string& path)
{
    if (IsAbsolutePath(path))
        return path;
    return JoinPath(BasePath(), path);
}

int GetFileLength(const std::string& path)
{
    FILE* file = fopen(MakeAbsolutePath(path).c_str(), "rb");
    if (!file)
        return 0;
    long length = 0;
    if (fseek(file, 0, SEEK_END) == 0)
        length = ftell(file);
    fclose(file);
    // ftell gives -1 on failure; that and lengths past INT_MAX both come back as 0, as does a
    // failed fseek, which leaves length at 0.
    if (length < 0 || length > INT_MAX)
        return 0;
    return static_cast<int>(length);
}

bool ReadFileToString(std::string& out, const std::string& path)
{
    std::string absolute = MakeAbsolutePath(path);
    File file;
    if (!file.Open(absolute, File::kReadPermission, File::kSilentReturnOnOpenFail))
        return false;
    // Measured through a second open of the same path. A file that cannot be measured gives 0 and
    // so reads as an empty string with true.
    int length = GetFileLength(absolute);
    if (length < 0)
        return false;
    out.resize(static_cast<size_t>(length));
    // A Read short of length, for example when the file shrank after it was measured, empties the
    // output and fails.
    if (length > 0 && file.Read(0, out.data(), length) != length)
    {
        out.clear();
        return false;
    }
    return true;
}

bool ReadFromFile(const std::string& path, void* buffer, int length)
{
    File file;
    if (!file.Open(MakeAbsolutePath(path), File::kReadPermission, File::kSilentReturnOnOpenFail))
        return false;
    return length >= 0 && file.Read(0, buffer, length) == length;
}

bool WriteBytesToFile(const void* data, int length, const std::string& path)
{
    File file;
    if (!file.Open(MakeAbsolutePath(path), File::kWritePermission))
        return false;
    // A zero length leaves an empty file and returns true; a negative one returns false after the
    // open has already truncated the file.
    bool written = file.Write(data, length);
    file.Close();
    return written;
}

bool IsDirectory(const std::string& path)
{
    // opendir follows symbolic links, and a directory that exists but cannot be opened reads as
    // not a directory.
    DIR* directory = opendir(MakeAbsolutePath(path).c_str());
    if (!directory)
        return false;
    closedir(directory);
    return true;
}

bool IsRegularFile(const std::string& path)
{
    struct stat status;
    return stat(MakeAbsolutePath(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool CreateDirectory(const std::string& path)
{
    std::string absolute = MakeAbsolutePath(path);
    if (IsRegularFile(absolute))
        return false;
    if (IsDirectory(absolute))
        return true;
    return mkdir(absolute.c_str(), 0755) == 0;
}

bool CreateDirectoryRecursive(const std::string& path)
{
    std::string absolute = MakeAbsolutePath(path);
    if (IsDirectory(absolute))
        return true;
    // Recursion climbs to the first existing ancestor and creates each missing level on the way
    // back down; the empty and same-path tests end the climb at the top of the tree.
    std::string parent = GetPathParent(absolute);
    if (!parent.empty() && parent != absolute && !CreateDirectoryRecursive(parent))
        return false;
    return CreateDirectory(absolute);
}

bool MoveFileOrDirectory(const std::string& from, const std::string& to)
{
    return rename(MakeAbsolutePath(from).c_str(), MakeAbsolutePath(to).c_str()) == 0;
}

bool DeleteFileOrDirectory(const std::string& path)
{
    return DeleteAbsolute(MakeAbsolutePath(path));
}

bool IsHiddenOrTemporaryName(const std::string& name)
{
    if (name.empty() || name[0] == '.' || name.back() == '~')
        return true;
    if (strcasecmp(name.c_str(), "cvs") == 0)
        return true;
    return name.size() >= 4 && EndsWithIgnoringCase(name, ".tmp");
}

bool GetDirectoryContents(const std::string& folder, std::set<std::string>& paths)
{
    DIR* directory = opendir(MakeAbsolutePath(folder).c_str());
    if (!directory)
        return false;
    while (dirent* entry = readdir(directory))
    {
        std::string name = entry->d_name;
        if (name == "." || name == ".." || IsHiddenOrTemporaryName(name))
            continue;
        // Entries are joined to folder as passed, so relative folders give relative paths.
        // Existing contents of paths are kept, and the set sorts and drops duplicates.
        paths.insert(JoinPath(folder, name));
    }
    closedir(directory);
    return true;
}

bool IsFileLocked(const std::string& path)
{
    return IsFileLockedAbsolute(MakeAbsolutePath(path));
}
