#pragma once
#include <unistd.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"

// Registers every engine class once per test executable.
inline void SetUpEngineClassesOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAllClasses();
    InitializeClassRegistry();
}

// A fresh data folder as the base of relative paths, with a path-named persistent manager over it; everything
// is removed again when it goes.
class DataFolderScope
{
public:
    DataFolderScope()
    {
        char pattern[] = "/tmp/oxbel-assets-XXXXXX";
        m_Folder = mkdtemp(pattern);
        m_OldBase = GetBasePath();
        SetBasePath(m_Folder);
        m_Manager = new PathNamePersistentManager(2);
    }
    ~DataFolderScope()
    {
        DestroyLoaded();
        delete m_Manager;
        SetBasePath(m_OldBase);
        DeleteFileOrDirectory(m_Folder);
    }
    DataFolderScope(const DataFolderScope&) = delete;
    DataFolderScope& operator=(const DataFolderScope&) = delete;

    const std::string& Folder() const { return m_Folder; }
    PathNamePersistentManager& Manager() { return *m_Manager; }

    // The object of (path, local identifier), loaded when needed; kept until the scope ends.
    Object* Load(const std::string& path, int localIdentifier)
    {
        return LoadID(m_Manager->InstanceIDForPathAndFileID(path, localIdentifier));
    }
    Object* LoadID(int instanceID)
    {
        Object* object = InstanceIDToObject(instanceID);
        if (!object)
        {
            object = InstanceIDToObjectLoading(instanceID);
            if (object)
                m_Loaded.push_back(instanceID);
        }
        return object;
    }
    // Destroys every object read from a file, including those that loading pulled in through references.
    void DestroyLoaded()
    {
        std::vector<int> ids;
        FindObjectIDsOfType(ClassID(Object), &ids);
        for (int id : ids)
            if (Object* object = InstanceIDToObject(id))
                if (object->IsPersistent())
                    DestroySingleObject(object);
        m_Loaded.clear();
    }

private:
    std::string m_Folder;
    std::string m_OldBase;
    PathNamePersistentManager* m_Manager;
    std::vector<int> m_Loaded;
};
