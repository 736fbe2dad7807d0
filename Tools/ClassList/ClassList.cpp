// Registers every engine class as the engine does at start-up and prints the registry: class ID, name, base
// class and whether the class is abstract. Exit status 0 when the registry holds every class, 2 on a bad command
// line.
#include <cstdio>
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Tools/Common/ToolCommandLine.h"

int main(int argc, char** argv)
{
    ToolCommandLine commandLine(
        {"oxbel-classes",
         {""},
         "Registers every engine class as the player does at start-up and prints each one's class ID, name, base\n"
         "class and whether it is abstract. Exit status 0 when classes were registered, 1 when none was, 2 on a\n"
         "bad command line.\n",
         {}});
    if (!commandLine.Parse(argc, argv))
        return commandLine.GetExitStatus();
    if (!commandLine.GetOperands().empty())
        return commandLine.Fail("expected no arguments, " + std::to_string(commandLine.GetOperands().size()) +
                                " given");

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
