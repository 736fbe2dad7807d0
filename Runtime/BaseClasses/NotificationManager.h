#pragma once
#include <map>
#include <vector>

#include "Runtime/BaseClasses/GlobalGameManager.h"

class MessageIdentifier;

// Calls back objects that watch another object when a notification (such as "OnDestroyedComponent") is posted
// for it; a global settings manager (slot 12). Main thread only.
class NotificationManager : public GlobalGameManager
{
    OXBEL_DECLARE_CLASS(NotificationManager, GlobalGameManager)
    typedef void (*NotificationCallback)(Object* watched, void* listener);

    // Numbers the notification identifiers 0, 1, ... in name order.
    NotificationManager(BaseAllocator* allocator, ObjectCreationMode mode);

    // Files (listener, callback) under the watched object's instance ID (0 for null), after earlier
    // registrations with the same key.
    void AddListener(const MessageIdentifier& notification, NotificationCallback callback, void* listener,
                     Object* watchedObject);
    // Removes every registration of the listener for the notification; true when one was removed.
    bool RemoveListener(const MessageIdentifier& notification, void* listener);
    // Calls the earliest registration watching the object (0 for null), if any. Registrations stay.
    void PostNotification(const MessageIdentifier& notification, Object* object);

private:
    struct Registration
    {
        void* listener;
        NotificationCallback callback;
    };
    typedef std::multimap<int, Registration> RegistrationMap;

    RegistrationMap* MapFor(const MessageIdentifier& notification);

    std::vector<RegistrationMap> m_Notifications;
};
