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
    if (!object)
        return instanceID;
    if (m_IDs.insert(instanceID).second)
    {
        PPtrRemapTransfer transfer(0, false);
        transfer.SetGenerateIDFunctor(this);
        object->VirtualRedirectTransfer(transfer);
    }
    return instanceID;
}

void CollectPPtrs(Object& object, std::set<int>& ids)
{
    IDCollectorFunctor collector(ids);
    collector.GenerateID(object.GetInstanceID(), kStrongPPtrMask);
}
