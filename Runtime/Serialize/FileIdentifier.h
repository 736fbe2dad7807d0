#pragma once
#include <string>

// One external reference of a serialized file: another file its objects point into. File ID k of a
// reference in the file means its (k - 1)-th external reference.
struct FileIdentifier
{
    std::string sparePath; // kept, not used
    unsigned int guid[4] = {0, 0, 0, 0};
    int type = 0;
    std::string pathName; // the file name the persistent manager resolves
};
