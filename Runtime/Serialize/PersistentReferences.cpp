/*
 * Thin wrappers that convert references between instance IDs and (file ID, path ID) pairs.
 */
#include "Runtime/Serialize/PersistentReferences.h"

#include "Runtime/BaseClasses/BaseObject.h"

void InstanceIDToFileIdentifiers(int instanceID, int& fileID, int& pathID)
{
    InstanceIDToLocalIdentifier(instanceID, &fileID, &pathID);
}

int FileIdentifiersToInstanceID(int fileID, int pathID)
{
    // Path ID 0 answers 0 without any lookup.
    if (pathID == 0)
        return 0;
    return LocalIdentifierToInstanceID(fileID, pathID);
}
