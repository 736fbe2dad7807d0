#pragma once

class Object;

// Turns objects stored in serialized files into live objects on demand and keeps the file and local identifier
// of every persistent object. This is the minimal surface the object registry needs; the loading machinery
// grows behind it.
class PersistentManager
{
public:
    virtual ~PersistentManager() = default;

    // The object with the instance ID, read from its file when it is not in memory; null when it cannot be.
    virtual Object* LoadObject(int instanceID);
    // The same from a thread other than the main thread.
    virtual Object* LoadObjectThreaded(int instanceID);
    // True when the ID names an object that can be loaded.
    virtual bool IsObjectAvailable(int instanceID);
    // Forgets the file identity of the object (mode 1: the object is being destroyed).
    virtual void MakeObjectUnpersistent(int instanceID, int mode);
    virtual int LocalIdentifierToInstanceID(int fileID, int pathID);
    virtual void InstanceIDToLocalIdentifier(int instanceID, int* fileID, int* pathID);
    // True when the object with the instance ID belongs to a file the manager knows.
    virtual bool HasPathNameForInstanceID(int instanceID);
};

// The current persistent manager, null before the engine opens one.
PersistentManager* GetPersistentManagerPtr();
void SetPersistentManager(PersistentManager* manager);
