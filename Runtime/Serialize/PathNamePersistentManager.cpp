#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/Utilities/StringUtilities.h"

PathNamePersistentManager::PathNamePersistentManager(int readCacheCount) : PersistentManager(readCacheCount)
{
}

PathNamePersistentManager::~PathNamePersistentManager() = default;

int PathNamePersistentManager::InsertFileIdentifier(const FileIdentifier& identifier, bool create)
{
    return InsertPathName(identifier.pathName, create);
}

int PathNamePersistentManager::InsertPathName(const std::string& path, bool create)
{
    Lock();
    std::string key = ToLowerString(path);
    auto found = m_PathToStreamID.find(key);
    int index = -1;
    if (found != m_PathToStreamID.end())
        index = found->second;
    else if (create)
    {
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
