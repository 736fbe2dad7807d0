#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"

// Runs alone in its own executable so that the process-wide counter starts from its initial value.
TEST(InstanceIDCounter, StartsAtMinusTwelveAndJumpsAfterTheReset)
{
    EnsureClassesRegistered();
    Object* first = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    Object* second = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    EXPECT_EQ(first->GetInstanceID(), -12);
    EXPECT_EQ(second->GetInstanceID(), -14);
    ResetInstanceIDCounter();
    Object* third = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    EXPECT_EQ(third->GetInstanceID(), -10002);
    // A second reset once the counter is below -10000 changes nothing.
    ResetInstanceIDCounter();
    Object* fourth = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    EXPECT_EQ(fourth->GetInstanceID(), -10004);
    for (Object* object : {first, second, third, fourth})
        DestroySingleObject(object);
}
