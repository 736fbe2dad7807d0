/*
 * Exercises the notification manager's listener table for one message. A post to an unwatched
 * object does nothing, and only the earliest listener filed for an object is called.
 * RemoveListener drops every entry for a listener pointer and reports whether it found any. A null
 * watched object works as an ordinary key, and a handler message files nothing.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Tests/Runtime/BaseClasses/RecordingComponent.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"

TEST(NotificationManager, PostsToTheEarliestListenerOfTheWatchedObject)
{
    EnsureClassesRegistered(&RecordingComponent::RegisterForTests);
    auto* manager =
        static_cast<NotificationManager*>(Produce(ClassID(NotificationManager), 0, nullptr, kCreateObjectDefault));
    EXPECT_EQ(kOnDestroyedComponent.messageID, 0);
    // Static so the record lambda needs no captures; cleared because the storage outlives one run
    // of the test.
    static std::vector<std::pair<Object*, void*>> calls;
    calls.clear();
    auto record = [](Object* watched, void* listener) { calls.push_back({watched, listener}); };
    Object* a = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    Object* b = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    Object* c = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    int first = 0, second = 0;

    manager->PostNotification(kOnDestroyedComponent, a); // nobody watches a
    EXPECT_TRUE(calls.empty());

    manager->AddListener(kOnDestroyedComponent, record, &first, a);
    manager->AddListener(kOnDestroyedComponent, record, &second, a);
    manager->PostNotification(kOnDestroyedComponent, a);
    manager->PostNotification(kOnDestroyedComponent, a);
    // Two posts give two calls, both to &first: &second, filed later on the same object, is never
    // called.
    EXPECT_EQ(calls, (std::vector<std::pair<Object*, void*>>{{a, &first}, {a, &first}}));

    manager->AddListener(kOnDestroyedComponent, record, &second, b);
    manager->AddListener(kOnDestroyedComponent, record, &second, c);
    // &second is filed under a, b and c; one call removes all three, so the repeat finds none and
    // returns false.
    EXPECT_TRUE(manager->RemoveListener(kOnDestroyedComponent, &second));
    EXPECT_FALSE(manager->RemoveListener(kOnDestroyedComponent, &second));
    calls.clear();
    manager->PostNotification(kOnDestroyedComponent, b);
    EXPECT_TRUE(calls.empty());

    manager->AddListener(kOnDestroyedComponent, record, &second, nullptr);
    manager->PostNotification(kOnDestroyedComponent, nullptr);
    EXPECT_EQ(calls, (std::vector<std::pair<Object*, void*>>{{nullptr, &second}}));
    // A handler message is not a notification: nothing is filed or posted.
    manager->AddListener(kOnLayersChanged, record, &first, a);
    EXPECT_FALSE(manager->RemoveListener(kOnLayersChanged, &first));

    // The manager is an object too and is destroyed the same way.
    for (Object* object : {a, b, c, static_cast<Object*>(manager)})
        DestroySingleObject(object);
}
