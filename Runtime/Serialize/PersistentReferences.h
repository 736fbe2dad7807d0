#pragma once

// Conversion of references between their memory form (instance ID) and their file form (file ID, path ID),
// used by the transfer kinds when they read or write a serialized file.

// (0, 0) when the object is unknown to the persistent manager.
void InstanceIDToFileIdentifiers(int instanceID, int& fileID, int& pathID);
// 0 for path ID 0 or an unknown file.
int FileIdentifiersToInstanceID(int fileID, int pathID);
