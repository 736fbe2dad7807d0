#define OXBEL_LOG_FILE "Platform/Services/ServiceFiles"
#include "Platform/Services/ServiceFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/AppKit/AppPaths.h"
#include "Runtime/Utilities/LogAssert.h"

ServiceFileRead ReadServiceFile(const std::string& path, std::string& contents)
{
    contents.clear();
    int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0 && errno == ENOENT)
        return ServiceFileRead::kMissing;
    struct stat info;
    if (file < 0 || fstat(file, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<size_t>(info.st_size) > kMaxServiceFileBytes)
    {
        ErrorString(Format("%s: cannot be read (%s)", path.c_str(),
                           file < 0 ? strerror(errno) : "not a regular file, or larger than the limit"));
        if (file >= 0)
            close(file);
        return ServiceFileRead::kFailed;
    }
    contents.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < contents.size())
    {
        ssize_t count = read(file, &contents[done], contents.size() - done);
        if (count <= 0)
            break;
        done += static_cast<size_t>(count);
    }
    close(file);
    // A file that shrank while it was read is read as far as it went.
    contents.resize(done);
    return ServiceFileRead::kRead;
}

bool WriteFileAtomically(const std::string& path, const std::string& contents)
{
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !AppPaths::CreateFolders(path.substr(0, slash)))
    {
        ErrorString(Format("%s: the folder cannot be created (%s)", path.c_str(), strerror(errno)));
        return false;
    }
    std::string temporary = path + ".tmp";
    FILE* file = fopen(temporary.c_str(), "wb");
    bool isWritten = file && fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    if (file)
        isWritten = (fflush(file) == 0) && (fsync(fileno(file)) == 0) && isWritten;
    if (file && fclose(file) != 0)
        isWritten = false;
    if (!isWritten || rename(temporary.c_str(), path.c_str()) != 0)
    {
        ErrorString(Format("%s: cannot be written (%s)", path.c_str(), strerror(errno)));
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

void MoveAsideCorruptFile(const std::string& path, const std::string& fault)
{
    std::string aside = path + ".corrupt";
    if (rename(path.c_str(), aside.c_str()) == 0)
        ErrorString(Format("%s: %s; the file was kept as %s and a new one started", path.c_str(), fault.c_str(),
                           aside.c_str()));
    else
        ErrorString(Format("%s: %s; it could not be moved aside (%s)", path.c_str(), fault.c_str(), strerror(errno)));
}

static std::string ResolvedPath(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    std::string result = resolved ? resolved : "";
    free(resolved);
    return result;
}

bool IsFileInsideFolders(const std::string& path, std::initializer_list<std::string> folders)
{
    std::string file = ResolvedPath(path);
    if (file.empty())
        return false;
    for (const std::string& folder : folders)
    {
        std::string resolvedFolder = ResolvedPath(folder);
        if (!resolvedFolder.empty() && file.size() > resolvedFolder.size() &&
            file.compare(0, resolvedFolder.size(), resolvedFolder) == 0 && file[resolvedFolder.size()] == '/')
            return true;
    }
    return false;
}

bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}
