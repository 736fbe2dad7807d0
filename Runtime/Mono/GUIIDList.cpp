// Hands out GUI control IDs that stay the same from pass to pass. Each list keeps (hint, ID) pairs
// and a cursor; a hint met again at or after the cursor gets its stored ID back, and any other
// hint gets a fresh ID from one counter shared by every list. A list can own a managed IDList
// object through a strong handle. That object's constructor is given the list's address, and
// ReleaseIDListObject nulls that link before freeing the handle. The one global list serves GUI
// code outside any component, and its managed object is made on first demand or remade on request.
#define OXBEL_LOG_FILE "Runtime/Mono/GUIIDList"
#include "Runtime/Mono/GUIIDList.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"

namespace
{
// IDs are unique across all lists for the whole run and never reused.
int gNextControlID = 1;
GUIIDList gGlobalList;

void** FirstField(MonoObject* object)
{
    // The field right after the runtime's two-pointer object header; ReleaseIDListObject nulls it
    // to cut the object off its list.
    return reinterpret_cast<void**>(reinterpret_cast<char*>(object) + sizeof(void*) * 2);
}
} // namespace

int CalculateNextFromHintList(GUIIDList& list, int hint)
{
    int count = static_cast<int>(list.entries.size());
    // The search starts at the cursor, so entries already used in this pass are not matched again.
    // Example: entries [(5,10),(7,11)] with cursor 0 and hint 7 match at i=1, the cursor moves to
    // 2 and 11 is returned.
    for (int i = list.position; i < count; ++i)
    {
        if (list.entries[static_cast<size_t>(i)].first != hint)
            continue;
        list.position = i + 1;
        int id = list.entries[static_cast<size_t>(i)].second;
        // An entry whose stored ID is 0 ends the search, and a new entry is appended instead of
        // reusing it.
        if (id != 0)
            return id;
        break;
    }
    int id = gNextControlID++;
    list.entries.emplace_back(hint, id);
    // The cursor goes past the new entry, so any entries left after the old cursor are skipped for
    // the rest of this pass.
    list.position = static_cast<int>(list.entries.size());
    return id;
}

int SkipToControlID(GUIIDList& list, int controlID)
{
    int count = static_cast<int>(list.entries.size());
    for (int i = list.position; i < count; ++i)
    {
        if (list.entries[static_cast<size_t>(i)].second == controlID)
        {
            list.position = i;
            break;
        }
    }
    // The entry count comes back whether or not the ID was found; when it is absent the cursor
    // stays where it was.
    return count;
}

uint32_t CreateIDListObject(GUIIDList& list, MonoClass* idListClass)
{
    if (!idListClass)
        return 0;
    MonoObject* object = mono_object_new(mono_domain_get(), idListClass);
    if (!object)
        return 0;
    // When the class has no one-argument constructor, the object is still handed out, but nothing
    // links it to the list.
    MonoMethod* constructor = mono_class_get_method_from_name(idListClass, ".ctor", 1);
    if (constructor)
    {
        GUIIDList* address = &list;
        // The runtime takes the address of each argument's value, so this holds the address of the
        // pointer, not the pointer itself.
        void* arguments[] = {&address};
        MonoException* exception = nullptr;
        mono_runtime_invoke(constructor, object, arguments, reinterpret_cast<MonoObject**>(&exception));
        // A throwing constructor is only logged; the handle is still made and returned.
        if (exception)
            LogMonoException(exception);
    }
    // A strong handle that is not pinned.
    return mono_gchandle_new(object, 0);
}

void ReleaseIDListObject(GUIIDList* list)
{
    if (!list || list->managedHandle == 0)
        return;
    // After the runtime has shut down, the handle is only forgotten and the runtime is not called.
    if (!IsMonoInitialized())
    {
        list->managedHandle = 0;
        return;
    }
    if (MonoObject* target = mono_gchandle_get_target(list->managedHandle))
        *FirstField(target) = nullptr;
    mono_gchandle_free(list->managedHandle);
    list->managedHandle = 0;
}

void DeleteGUIIDList(GUIIDList* list)
{
    if (!list)
        return;
    ReleaseIDListObject(list);
    delete list;
}

GUIIDList& GetGlobalGUIIDList()
{
    return gGlobalList;
}

MonoObject* GetGlobalGUIIDListObject()
{
    // The first assembly load of a run makes none; the in-game windows need it from their first pass on.
    if (!gGlobalList.managedHandle)
        RecreateGlobalGUIIDListObject();
    return gGlobalList.managedHandle ? mono_gchandle_get_target(gGlobalList.managedHandle) : nullptr;
}

void RecreateGlobalGUIIDListObject()
{
    // The old handle is dropped before a new object is made. Without a scripting manager the list
    // is left with no object (0).
    if (gGlobalList.managedHandle)
    {
        mono_gchandle_free(gGlobalList.managedHandle);
        gGlobalList.managedHandle = 0;
    }
    MonoManager* manager = GetMonoManagerPtr();
    if (manager)
        gGlobalList.managedHandle = CreateIDListObject(gGlobalList, manager->GetCommonClass(kCommonIDList));
}

int GetNextGUIControlID()
{
    // Reads the counter without using it up, so the same value comes back until an ID is handed
    // out.
    return gNextControlID;
}
