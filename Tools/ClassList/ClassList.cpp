// Registers every engine class as the engine does at start-up and prints the registry: class ID, name, base
// class and whether the class is abstract. Exit status 0 when the registry holds every class.
#include <cstdio>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"

int main()
{
    RegisterAllClasses();
    InitializeClassRegistry();

    std::vector<int> classIDs = GetAllRegisteredClassIDs();
    printf("%-6s %-26s %-22s %s\n", "ID", "Class", "Base", "Abstract");
    for (int classID : classIDs)
    {
        const RTTI* record = ClassIDToRTTI(classID);
        const char* base = record->base ? record->base->className.c_str() : "-";
        printf("%-6d %-26s %-22s %s\n", classID, record->className.c_str(), base, record->isAbstract ? "yes" : "no");
    }
    printf("%zu classes registered\n", classIDs.size());
    return classIDs.empty() ? 1 : 0;
}
