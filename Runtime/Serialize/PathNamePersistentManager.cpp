// Maps path names to file indices for the persistent manager and refuses external references that
// point outside the data folder. Lookups fold case through a lower-cased key while the name table
// keeps the spelling first given, and each new index grows the base manager's per-file tables
// through AddStream.
#define OXBEL_LOG_FILE "Runtime/Serialize/PathNamePersistentManager"
#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace
{
// External references are read from asset files, which are outside input: they may name files of the data
// folder only, never an absolute path or one that climbs out of it with "..".
bool LeavesDataFolder(const std::string& path)
{
    if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
        return true;
    size_t start = 0;
    // Each segment between separators is compared with ".."; since start may reach the size, a
    // trailing empty segment is compared too. Example: "a/../b" yields "a", "..", "b" and is
    // refused, while "a/..b" passes because "..b" is not "..".
    while (start <= path.size())
    {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}
} // namespace

PathNamePersistentManager::PathNamePersistentManager(int readCacheCount) : PersistentManager(readCacheCount) {}

PathNamePersistentManager::~PathNamePersistentManager() = default;

int PathNamePersistentManager::InsertFileIdentifier(const FileIdentifier& identifier, bool create)
{
    if (LeavesDataFolder(identifier.pathName))
    {
        ErrorString(Format("The external reference \"%s\" points outside the data folder; the objects it names are "
                           "not loaded.",
                           identifier.pathName.c_str()));
        // The empty path names no file, so references through it never load anything.
        return InsertPathName(std::string(), create);
    }
    return InsertPathName(identifier.pathName, create);
}

int PathNamePersistentManager::InsertPathName(const std::string& path, bool create)
{
    Lock();
    std::string key = ToLowerString(path);
    // A path not yet known gives -1 unless create is set.
    auto found = m_PathToStreamID.find(key);
    int index = -1;
    if (found != m_PathToStreamID.end())
        index = found->second;
    else if (create)
    {
        // The new index is the current table size, so indices follow insertion order; AddStream
        // grows the base tables to the same length.
        index = static_cast<int>(m_PathNames.size());
        m_PathToStreamID[key] = index;
        m_PathNames.push_back(path);
        AddStream();
    }
    Unlock();
    return index;
}

std::string PathNamePersistentManager::PathIDToPathName(int fileIndex)
{
    Lock();
    // An index out of range yields an empty name instead of failing.
    std::string name = fileIndex >= 0 && fileIndex < static_cast<int>(m_PathNames.size())
                           ? m_PathNames[static_cast<size_t>(fileIndex)]
                           : std::string();
    Unlock();
    return name;
}

FileIdentifier PathNamePersistentManager::PathIDToFileIdentifier(int fileIndex)
{
    FileIdentifier identifier;
    identifier.pathName = PathIDToPathName(fileIndex);
    return identifier;
}
