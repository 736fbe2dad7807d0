/*
 * Resolves the application's folders from process-wide strings. The bundle path is found once from
 * the executable's link and then cached. The home path is rebuilt from the environment on every
 * call unless it was set explicitly. CreateFolders builds a path one level at a time.
 */
#include "Platform/AppKit/AppPaths.h"

#include <cerrno>
#include <cstdlib>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

static std::string gBundlePath;
static std::string gHomePath;
static std::string gApplicationName = "Grimbly";

static std::string ExecutableFolder()
{
    char buffer[PATH_MAX];
    // One byte is kept spare and the returned length is used, since readlink does not terminate
    // the text. For /opt/game/run the folder is /opt/game; for /run it is /.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return ".";
    std::string path(buffer, static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

void AppPaths::SetBundlePath(const std::string& path)
{
    gBundlePath = path;
}

std::string AppPaths::GetBundlePath()
{
    if (gBundlePath.empty())
        gBundlePath = ExecutableFolder();
    return gBundlePath;
}

void AppPaths::SetHomePath(const std::string& path)
{
    gHomePath = path;
}
void AppPaths::SetApplicationName(const std::string& name)
{
    gApplicationName = name;
}

std::string AppPaths::GetHomePath()
{
    if (!gHomePath.empty())
        return gHomePath;
    const char* dataHome = getenv("XDG_DATA_HOME");
    std::string base;
    // Only an absolute XDG_DATA_HOME counts; an empty or relative one falls back to HOME.
    if (dataHome && dataHome[0] == '/')
        base = dataHome;
    else
    {
        const char* home = getenv("HOME");
        base = std::string(home && home[0] ? home : "/tmp") + "/.local/share";
    }
    return base + "/oxbel/" + gApplicationName;
}

std::string AppPaths::GetDocumentsPath()
{
    return GetHomePath() + "/Documents";
}
std::string AppPaths::GetCachesPath()
{
    return GetHomePath() + "/Library/Caches";
}

bool AppPaths::CreateFolders(const std::string& path)
{
    if (path.empty())
        return false;
    // Starting at index 1 skips an absolute path's leading slash: "/a/b" makes "/a" and then
    // "/a/b".
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1))
    {
        std::string part = slash == std::string::npos ? path : path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info;
    // EEXIST also comes back for an existing file, so this final check confirms that the path is a
    // folder.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
