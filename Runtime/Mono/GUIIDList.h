#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Mono/MonoTypes.h"

// The control IDs of one GUI owner (a script component, or the global list for GUI code outside any component):
// (hint, ID) pairs walked by a cursor once per GUI pass, so the same controls drawn in the same order get the same
// IDs from pass to pass. Main thread only.
struct GUIIDList
{
    int position = 0;
    std::vector<std::pair<int, int>> entries; // (hint, control ID)
    uint32_t managedHandle = 0;               // strong handle of the managed IDList object; 0 for none
};

// The ID stored for the hint at or after the cursor, or a new process-wide unique ID appended for it.
int CalculateNextFromHintList(GUIIDList& list, int hint);
// Moves the cursor to the entry holding the ID, when there is one at or after it; answers the entry count.
int SkipToControlID(GUIIDList& list, int controlID);
// A new managed IDList object for the list (its constructor takes the list's address); 0 when it failed.
uint32_t CreateIDListObject(GUIIDList& list, MonoClass* idListClass);
// Cuts the managed object off the list and frees the handle; nothing for null or a list without one.
void ReleaseIDListObject(GUIIDList* list);
void DeleteGUIIDList(GUIIDList* list);

// The list of GUI code outside any component, for the whole run.
GUIIDList& GetGlobalGUIIDList();
// The managed object of the global list; made again at every assembly load.
MonoObject* GetGlobalGUIIDListObject();
void RecreateGlobalGUIIDListObject();
// The next ID to hand out (1 at program start).
int GetNextGUIControlID();
