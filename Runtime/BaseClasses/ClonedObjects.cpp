#include "Runtime/BaseClasses/ClonedObjects.h"

#include <algorithm>

#include "Runtime/BaseClasses/BaseObject.h"

void ClonedObjects::Add(Object& source, Object& copy)
{
    m_Entries.push_back(Entry{source.GetInstanceID(), copy.GetInstanceID(), &source, &copy});
}

void ClonedObjects::Sort()
{
    std::sort(m_Entries.begin(), m_Entries.end(), [](const Entry& a, const Entry& b) {
        return a.sourceID != b.sourceID ? a.sourceID < b.sourceID : a.copyID < b.copyID;
    });
}

LazyObjectPtr ClonedObjects::Remap(const LazyObjectPtr& reference, bool clearOutside) const
{
    if (reference.IsNull())
        return reference;
    const int sourceID = reference.GetInstanceID();
    auto found = std::lower_bound(m_Entries.begin(), m_Entries.end(), sourceID,
                                  [](const Entry& entry, int id) { return entry.sourceID < id; });
    LazyObjectPtr result;
    if (found != m_Entries.end() && found->sourceID == sourceID)
    {
        if (reference.IsResolved())
            result.SetObject(found->copy);
        else
            result.SetInstanceID(found->copyID);
    }
    else if (!clearOutside)
        result = reference;
    return result;
}
