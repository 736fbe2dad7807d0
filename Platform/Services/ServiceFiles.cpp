// Wraps the local-file helpers for the packages' own files. Reads are capped at
// kMaxServiceFileBytes. Writes go to a temporary file that is flushed, synced and renamed over the
// target. Unusable files are renamed aside, and a check tells whether a path resolves inside given
// folders. Every failure is reported through ErrorString with the path.
#define OXBEL_LOG_FILE "Platform/Services/ServiceFiles"
#include "Platform/Services/ServiceFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "Platform/AppKit/AppPaths.h"
#include "Platform/AppKit/LocalFiles.h"
#include "Runtime/Utilities/LogAssert.h"

ServiceFileRead ReadServiceFile(const std::string& path, std::string& contents)
{
    // A missing file is returned without a report; only other faults are described and reported.
    LocalFileRead result = ReadLocalFile(path, kMaxServiceFileBytes, contents);
    if (result == LocalFileRead::Read)
        return ServiceFileRead::kRead;
    if (result == LocalFileRead::Missing)
        return ServiceFileRead::kMissing;
    ErrorString(
        Format("%s: cannot be read (%s)", path.c_str(), DescribeLocalFileFault(result, kMaxServiceFileBytes).c_str()));
    return ServiceFileRead::kFailed;
}

bool WriteFileAtomically(const std::string& path, const std::string& contents)
{
    size_t slash = path.rfind('/');
    // The check slash > 0 skips a path directly under the root, whose folder is "/".
    if (slash != std::string::npos && slash > 0 && !AppPaths::CreateFolders(path.substr(0, slash)))
    {
        ErrorString(Format("%s: the folder cannot be created (%s)", path.c_str(), strerror(errno)));
        return false;
    }
    std::string temporary = path + ".tmp";
    FILE* file = fopen(temporary.c_str(), "wb");
    // isWritten is false when the temporary file cannot be opened or fwrite writes fewer bytes
    // than the contents hold.
    bool isWritten = file && fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    if (file)
        isWritten = (fflush(file) == 0) && (fsync(fileno(file)) == 0) && isWritten;
    if (file && fclose(file) != 0)
        isWritten = false;
    // The temporary file sits in the target's folder, so rename swaps it in one step. On any
    // failure the temporary file is unlinked and the old file stays as it was.
    if (!isWritten || rename(temporary.c_str(), path.c_str()) != 0)
    {
        ErrorString(Format("%s: cannot be written (%s)", path.c_str(), strerror(errno)));
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool MoveAsideCorruptFile(const std::string& path, const std::string& fault)
{
    std::string aside = FreeCorruptCopyName(path);
    // An empty name means every allowed copy name, up to kMaxCorruptFileCopies, is taken already.
    if (aside.empty() || rename(path.c_str(), aside.c_str()) != 0)
    {
        ErrorString(Format("%s: %s; it could not be moved aside (%s)", path.c_str(), fault.c_str(),
                           aside.empty()
                               ? Format("%d copies of corrupt files are kept already", kMaxCorruptFileCopies).c_str()
                               : strerror(errno)));
        return false;
    }
    SyncFolderOf(path);
    ErrorString(
        Format("%s: %s; the file was kept as %s and a new one started", path.c_str(), fault.c_str(), aside.c_str()));
    return true;
}

static std::string ResolvedPath(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    // realpath with a null buffer returns an allocated string, freed here. A path that does not
    // exist or cannot be resolved gives an empty result.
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
        // The next character after the folder prefix must be '/'. So /a/bc is not inside /a/b, and
        // the folder itself does not count as inside itself.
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
