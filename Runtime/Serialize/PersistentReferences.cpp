#include "Runtime/Serialize/PersistentReferences.h"

void InstanceIDToFileIdentifiers(int instanceID, int& fileID, int& pathID)
{
    (void)instanceID;
    fileID = 0;
    pathID = 0;
}

int FileIdentifiersToInstanceID(int fileID, int pathID)
{
    (void)fileID;
    (void)pathID;
    return 0;
}
