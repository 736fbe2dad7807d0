#include "Runtime/Export/RegisterAllInternalCalls.h"

#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Mono/MonoIncludes.h"

// Registered raw: the runtime calls them straight from script code, without the transition into and out of
// its GC-safe state that it wraps around ordinary external internal calls. The engine runs the runtime with
// preemptive thread suspension, where that state guards nothing, and the internal calls use the runtime's API
// as runtime code does (creating objects, raising exceptions).
void RegisterAllInternalCalls()
{
    int classCount = 0;
    const InternalCallClass* const* classes = GetInternalCallClasses(&classCount);
    for (int i = 0; i < classCount; ++i)
        for (int call = 0; call < classes[i]->count; ++call)
            mono_dangerous_add_raw_internal_call(classes[i]->entries[call].managedName,
                                                 classes[i]->entries[call].function);
}
