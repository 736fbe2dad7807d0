#include "Runtime/Serialize/PersistentManager.h"

namespace
{
PersistentManager* gPersistentManager = nullptr;
}

Object* PersistentManager::LoadObject(int)
{
    return nullptr;
}

Object* PersistentManager::LoadObjectThreaded(int)
{
    return nullptr;
}

bool PersistentManager::IsObjectAvailable(int)
{
    return false;
}

void PersistentManager::MakeObjectUnpersistent(int, int)
{
}

int PersistentManager::LocalIdentifierToInstanceID(int, int)
{
    return 0;
}

void PersistentManager::InstanceIDToLocalIdentifier(int, int* fileID, int* pathID)
{
    *fileID = 0;
    *pathID = 0;
}

bool PersistentManager::HasPathNameForInstanceID(int)
{
    return false;
}

PersistentManager* GetPersistentManagerPtr()
{
    return gPersistentManager;
}

void SetPersistentManager(PersistentManager* manager)
{
    gPersistentManager = manager;
}
