#pragma once
#include <vector>

#include "Runtime/Serialize/GenerateIDFunctor.h"

class Object;

// What the unused-asset pass asks of the scripting runtime; the scripting bridge installs these at start-up.
// Without them no collection runs (every wrapper survives) and script components are neither rebuilt nor
// asked before they are freed.
struct UnusedAssetScriptHooks
{
    // A full, blocking collection of every generation.
    void (*collectAllGenerations)();
    // Gives a script component whose managed instance was collected a new one.
    void (*rebuildMonoInstance)(Object* scriptComponent);
    // Whether an unattached script component may be freed now.
    bool (*prepareForUnload)(Object* scriptComponent);
};
void SetUnusedAssetScriptHooks(const UnusedAssetScriptHooks* hooks);
// The runtime's full collection, when the scripting bridge installed it.
void CollectScriptGarbage();

// Marks, in the objects' temporary flags, what a traversal reaches; holds the stack of objects still to visit.
class GarbageCollector : public GenerateIDFunctor
{
public:
    enum MarkFlags
    {
        kMarkVisited = 1,
        kMarkReached = 2,
        kMarkLostScriptInstance = 4,
    };

    int GenerateID(int instanceID, int metaFlags) override;
    std::vector<Object*>& GetPendingStack() { return m_Pending; }

private:
    std::vector<Object*> m_Pending;
};

// Frees the loaded objects that nothing uses: a mark and sweep over every live object from the scene, the
// manager table, asset bundles and objects flagged to be kept (hide flag 4); with keepScriptReferences,
// objects still referenced from scripts survive too. Prints its summary and closes the disk-backed files.
// Main thread only, and never while the loading thread reads (it takes the persistent manager's lock while
// holding the object lock).
void GarbageCollectSharedAssets(bool keepScriptReferences);

void MarkObjectForGarbageCollection(GarbageCollector& collector, Object* object);
void MarkRootsAndReachable(GarbageCollector& collector, const std::vector<Object*>& roots, bool expandGameObjects);
// Frees each listed object that still exists, derives from classID, is not reached and not flagged to be kept.
void DestroyUnmarkedObjectsByID(const std::vector<int>& instanceIDs, int classID);
