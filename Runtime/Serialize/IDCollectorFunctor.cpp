/*
 * Walks the object graph from one object along strong references, collecting each reachable ID
 * once. GenerateID is called by a remap transfer for every reference; it records new loadable
 * objects on a pending stack. CollectPending pops that stack and transfers each object, which
 * calls GenerateID for that object's references in turn.
 */
#include "Runtime/Serialize/IDCollectorFunctor.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/SerializeFlags.h"

int IDCollectorFunctor::GenerateID(int instanceID, int metaFlags)
{
    if (!(metaFlags & kStrongPPtrMask))
        return instanceID;
    Object* object = InstanceIDToObject(instanceID);
    if (!object)
        object = InstanceIDToObjectLoading(instanceID);
    // insert().second is false for an ID seen before, so cycles and shared objects are queued only
    // once.
    if (object && m_IDs.insert(instanceID).second)
        m_Pending.push_back(instanceID);
    return instanceID;
}

void IDCollectorFunctor::CollectPending()
{
    while (!m_Pending.empty())
    {
        Object* object = InstanceIDToObject(m_Pending.back());
        m_Pending.pop_back();
        if (!object)
            continue;
        PPtrRemapTransfer transfer(0, false);
        transfer.SetGenerateIDFunctor(this);
        object->VirtualRedirectTransfer(transfer);
    }
}

void CollectPPtrs(Object& object, std::set<int>& ids)
{
    IDCollectorFunctor collector(ids);
    collector.GenerateID(object.GetInstanceID(), kStrongPPtrMask);
    collector.CollectPending();
}
