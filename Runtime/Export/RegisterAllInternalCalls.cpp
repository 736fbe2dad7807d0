#include "Runtime/Export/RegisterAllInternalCalls.h"

#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Mono/MonoIncludes.h"

void RegisterAllInternalCalls()
{
    int classCount = 0;
    const InternalCallClass* const* classes = GetInternalCallClasses(&classCount);
    for (int i = 0; i < classCount; ++i)
        for (int call = 0; call < classes[i]->count; ++call)
            mono_add_internal_call(classes[i]->entries[call].managedName, classes[i]->entries[call].function);
}
