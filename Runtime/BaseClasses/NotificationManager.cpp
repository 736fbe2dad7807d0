/*
 * For each notification message, keeps a multimap from the watched object's instance ID to
 * (listener, callback) registrations. Posting calls one matching registration. The constructor
 * assigns the notification IDs that index m_Notifications. Calls whose identifier has an
 * out-of-range ID, or lacks kNotificationMessage, do nothing.
 */
#include "Runtime/BaseClasses/NotificationManager.h"

#include <set>
#include <string>

#include "Runtime/BaseClasses/MessageIdentifier.h"

OXBEL_IMPLEMENT_CLASS(NotificationManager)

NotificationManager::NotificationManager(BaseAllocator* allocator, ObjectCreationMode mode)
    : GlobalGameManager(allocator, mode)
{
    // The set removes duplicate names and orders them byte-wise, so identifiers that share a name
    // share one ID: for names "B", "A", "B" the IDs become 1, 0, 1.
    std::set<std::string> names;
    for (MessageIdentifier* identifier : GetRegisteredMessageIdentifiers())
        if (identifier->HasOption(kNotificationMessage))
            names.insert(identifier->messageName);
    for (MessageIdentifier* identifier : GetRegisteredMessageIdentifiers())
        if (identifier->HasOption(kNotificationMessage))
            identifier->messageID = static_cast<int>(std::distance(names.begin(), names.find(identifier->messageName)));
    // There is one registration map per distinct name.
    m_Notifications.resize(names.size());
}

NotificationManager::RegistrationMap* NotificationManager::MapFor(const MessageIdentifier& notification)
{
    // Both an out-of-range ID and a missing notification option reject the call, so a handler
    // message that happens to hold an in-range ID finds no map.
    if (notification.messageID < 0 || static_cast<size_t>(notification.messageID) >= m_Notifications.size() ||
        !notification.HasOption(kNotificationMessage))
        return nullptr;
    return &m_Notifications[static_cast<size_t>(notification.messageID)];
}

void NotificationManager::AddListener(const MessageIdentifier& notification, NotificationCallback callback,
                                      void* listener, Object* watchedObject)
{
    RegistrationMap* map = MapFor(notification);
    if (!map)
        return;
    // A null watched object is filed under key 0, the same key PostNotification uses for a null
    // object.
    int key = watchedObject ? watchedObject->GetInstanceID() : 0;
    // A multimap inserts equal keys after the existing ones, so the earliest registration stays first.
    map->insert(RegistrationMap::value_type(key, Registration{listener, callback}));
}

bool NotificationManager::RemoveListener(const MessageIdentifier& notification, void* listener)
{
    RegistrationMap* map = MapFor(notification);
    if (!map)
        return false;
    bool removed = false;
    // erase returns the next iterator, which keeps the loop valid. Every entry is scanned because
    // one listener may be filed under several keys.
    for (auto it = map->begin(); it != map->end();)
    {
        if (it->second.listener == listener)
        {
            it = map->erase(it);
            removed = true;
        }
        else
            ++it;
    }
    return removed;
}

void NotificationManager::PostNotification(const MessageIdentifier& notification, Object* object)
{
    RegistrationMap* map = MapFor(notification);
    if (!map)
        return;
    int key = object ? object->GetInstanceID() : 0;
    // Among equal keys the earliest added is the first of the range.
    auto found = map->lower_bound(key);
    // If nothing watches this object, no callback is made.
    if (found == map->end() || found->first != key)
        return;
    // The registration is copied before the call, and the iterator is not used afterwards.
    Registration registration = found->second;
    registration.callback(object, registration.listener);
}
