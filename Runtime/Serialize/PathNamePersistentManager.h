#pragma once
#include <map>
#include <string>
#include <vector>

#include "Runtime/Serialize/PersistentManager.h"

// The persistent manager that names every serialized file by its path: paths differing only in ASCII letter
// case share one file index and keep their first spelling. Indices run 0, 1, 2 ... in first-insertion order
// and are never reused. Tables guarded by the persistent manager's lock.
class PathNamePersistentManager : public PersistentManager
{
public:
    explicit PathNamePersistentManager(int readCacheCount);
    ~PathNamePersistentManager() override;

    int InsertFileIdentifier(const FileIdentifier& identifier, bool create) override;
    int InsertPathName(const std::string& path, bool create) override;
    // The index must be valid.
    std::string PathIDToPathName(int fileIndex) override;
    FileIdentifier PathIDToFileIdentifier(int fileIndex) override;

private:
    std::map<std::string, int> m_PathToStreamID; // lower-cased path -> file index
    std::vector<std::string> m_PathNames;
};
