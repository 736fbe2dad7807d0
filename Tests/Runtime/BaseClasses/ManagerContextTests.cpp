/*
 * Checks the manager context: after initialisation each slot expects a fixed class ID, destroying
 * a manager clears the slot that held it, and GameManager hooks do nothing unless a subclass
 * overrides them.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"

namespace
{
// A manager that overrides one hook, as the physics and network managers do.
class SteppingManager : public GlobalGameManager
{
public:
    // A plain object made on the stack with a null memory label and default creation mode.
    SteppingManager() : GlobalGameManager(nullptr, kCreateObjectDefault) {}
    void FixedStep() override { ++steps; }
    int steps = 0;
};
} // namespace

TEST(ManagerContext, SlotsExpectTheirClassesAfterInitialisation)
{
    // Classes must be registered before InitializeManagerClassIDs, because otherwise every slot
    // stays -1.
    EnsureClassesRegistered();
    InitializeManagerClassIDs();
    // One expected class ID per slot, listed in slot order.
    const int kSlotClassIDs[kManagerCount] = {129, 13, 78, 11,  94,  116, 30, 5,   71,  98, 55,
                                              141, 52, 47, 147, 149, 155, 29, 104, 127, 157};
    for (int slot = 0; slot < kManagerCount; ++slot)
        EXPECT_EQ(GetGameManagerTable().classIDs[slot], kSlotClassIDs[slot]) << slot;
}

TEST(ManagerContext, DestroyingAManagerEmptiesItsSlot)
{
    EnsureClassesRegistered();
    GameManager* scene = static_cast<GameManager*>(Produce(ClassID(Scene), 0, nullptr, kCreateObjectDefault));
    GameManager* time = static_cast<GameManager*>(Produce(ClassID(TimeManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kSceneSlot, scene);
    SetManagerPtrInContext(kTimeManagerSlot, time);
    EXPECT_EQ(GetGameManagerByIndex(kSceneSlot), scene);
    EXPECT_EQ(FindGameManagerByIndex(kTimeManagerSlot), time);
    EXPECT_EQ(&GetManagerFromContext(kTimeManagerSlot), time);
    EXPECT_EQ(static_cast<void*>(GetScenePtr()), static_cast<void*>(scene));
    // Destroying scene empties its slot and GetScenePtr, while the time manager's slot is
    // untouched.
    DestroySingleObject(scene);
    EXPECT_EQ(GetGameManagerPtr(kSceneSlot), nullptr);
    EXPECT_EQ(static_cast<void*>(GetScenePtr()), nullptr);
    EXPECT_EQ(GetManagerPtrFromContext(kTimeManagerSlot), time);
    DestroySingleObject(time);
    EXPECT_EQ(static_cast<void*>(GetTimeManagerPtr()), nullptr);
}

TEST(ManagerContext, HooksAreEmptyUnlessOverridden)
{
    EnsureClassesRegistered();
    SteppingManager manager;
    GameManager& asManager = manager;
    // Every hook is called through the base reference; only FixedStep is overridden, so steps ends
    // at 1.
    asManager.AfterUpdate();
    asManager.BeforeFixedSteps();
    asManager.BeforeRenderers();
    asManager.FixedStep();
    asManager.AfterFixedSteps();
    asManager.AfterSceneUnload();
    asManager.ZeroTimeScaleUpdate();
    asManager.ApplicationQuit();
    asManager.NetworkUpdate();
    EXPECT_EQ(manager.steps, 1);
    // The default answer ignores the ray, so any storage stands in for one.
    alignas(16) unsigned char rayStorage[64] = {};
    EXPECT_FALSE(asManager.RaycastTest(*reinterpret_cast<const Ray*>(rayStorage), 10.0f, -1));
    // The name reports the GlobalGameManager base, not SteppingManager.
    EXPECT_STREQ(asManager.GetName(), "GlobalGameManager");
}
