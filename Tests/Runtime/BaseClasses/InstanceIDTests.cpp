#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"

// These run in their own executable: they check process-wide start values (the instance-ID counter, the
// silent console, the empty class registry). Google Test runs them in the order written.
TEST(StartUp, ManagerClassIDsStayUnknownWithoutRegisteredClasses)
{
    InitializeManagerClassIDs();
    for (int slot = 0; slot < kManagerCount; ++slot)
        EXPECT_EQ(GetGameManagerTable().classIDs[slot], -1) << slot;
    EXPECT_EQ(GetGameManagerPtr(kPlayerSettingsSlot), nullptr);
}

TEST(StartUp, InstanceIDsStartAtMinusTwelveAndJumpAfterTheReset)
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

TEST(StartUp, ConsoleStaysSilentUntilThePlayerSettingsAreStored)
{
    EnsureClassesRegistered();
    EXPECT_EQ(GetConsoleOutputFile(), nullptr);
    GameManager* settings =
        static_cast<GameManager*>(Produce(ClassID(PlayerSettings), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kInputManagerSlot, settings); // another slot does not count
    EXPECT_EQ(GetConsoleOutputFile(), nullptr);
    SetManagerPtrInContext(kInputManagerSlot, nullptr);
    SetManagerPtrInContext(kPlayerSettingsSlot, settings);
    EXPECT_NE(GetConsoleOutputFile(), nullptr);
    DestroySingleObject(settings);
    EXPECT_EQ(GetGameManagerPtr(kPlayerSettingsSlot), nullptr);
}
