#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Tests/Runtime/Misc/LevelTestSupport.h"
#include "Tests/Support/LogCapture.h"

// The script calls the unused-asset pass makes (a script object's OnDisable before it is freed, the rebuild of a
// collected script instance) may destroy any object, the calling one included. The pass must not read those
// objects afterwards; AddressSanitizer reports it when it does.
namespace
{
// Wrapper handles for run-time objects; no script holds any wrapper, so a collection clears every weak handle.
std::map<uint32_t, std::pair<void*, bool>> gHandles; // handle -> (wrapper, weak)
uint32_t gNextHandle = 1;

uint32_t NewFakeHandle(void* wrapper, bool weak)
{
    gHandles[gNextHandle] = std::make_pair(wrapper, weak);
    return gNextHandle++;
}
uint32_t StrongFakeHandle(void* wrapper)
{
    return NewFakeHandle(wrapper, false);
}
uint32_t WeakFakeHandle(void* wrapper)
{
    return NewFakeHandle(wrapper, true);
}
void* FakeHandleTarget(uint32_t handle)
{
    auto found = gHandles.find(handle);
    return found == gHandles.end() ? nullptr : found->second.first;
}
void FreeFakeHandle(uint32_t handle)
{
    gHandles.erase(handle);
}
void SetFakeWrapperPointer(void*, Object*) {}
void CollectAllFakeHandles()
{
    for (auto& entry : gHandles)
        if (entry.second.second)
            entry.second.first = nullptr;
}

// What the script calls do, set per case.
std::vector<int> gDestroyedByCallback;
bool gPrepareAnswer = true;
bool gPrepareDestroysItself = false;
std::vector<int> gVictims;
int gRebuilds = 0;

void DestroyByID(int instanceID)
{
    if (Object* object = InstanceIDToObject(instanceID))
    {
        DestroySingleObject(object);
        gDestroyedByCallback.push_back(instanceID);
    }
}

bool PrepareForUnload(Object* script)
{
    const int instanceID = script->GetInstanceID();
    for (int victim : gVictims)
        if (victim != instanceID)
            DestroyByID(victim);
    if (gPrepareDestroysItself)
        DestroyByID(instanceID);
    return gPrepareAnswer;
}

void RebuildMonoInstance(Object*)
{
    ++gRebuilds;
    for (int victim : gVictims)
        DestroyByID(victim);
}

class UnusedAssetCallbackTest : public LevelDataTest
{
protected:
    void SetUp() override
    {
        LevelDataTest::SetUp();
        gHandles.clear();
        gDestroyedByCallback.clear();
        gVictims.clear();
        gRebuilds = 0;
        gPrepareAnswer = true;
        gPrepareDestroysItself = false;
        const UnusedAssetScriptHooks hooks = {&CollectAllFakeHandles, &RebuildMonoInstance, &PrepareForUnload};
        SetUnusedAssetScriptHooks(&hooks);
    }
    void TearDown() override
    {
        SetUnusedAssetScriptHooks(nullptr);
        // Objects holding wrapper handles free them while everything is destroyed.
        LevelDataTest::TearDown();
        SetScriptingWrapperHooks(nullptr);
    }

    // A script object without a game object that nothing references: the pass frees it after asking it.
    int MakeScriptObject()
    {
        std::vector<Object*> made;
        return MakeObject(ClassID(MonoBehaviour), made)->GetInstanceID();
    }
    bool Exists(int instanceID) { return InstanceIDToObject(instanceID) != nullptr; }
};

TEST_F(UnusedAssetCallbackTest, ScriptObjectDestroyingItselfOrOthersWhenAskedIsFreedOnce)
{
    struct Case
    {
        const char* name;
        bool destroysItself;
        bool destroysOtherScript;
        bool answer;
        bool survives;
    };
    const Case kCases[] = {
        {"destroys itself, may be freed", true, false, true, false},
        {"destroys itself, may not be freed", true, false, false, false},
        {"destroys the other listed script", false, true, true, false},
        {"destroys nothing, may not be freed", false, false, false, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        int first = MakeScriptObject();
        int second = MakeScriptObject();
        gDestroyedByCallback.clear();
        gPrepareDestroysItself = c.destroysItself;
        gPrepareAnswer = c.answer;
        // Whichever of the two is asked first destroys the other one.
        gVictims.clear();
        if (c.destroysOtherScript)
            gVictims = {first, second};
        GarbageCollectSharedAssets(true);
        EXPECT_EQ(Exists(first), c.survives);
        EXPECT_EQ(Exists(second), c.survives);
        if (c.destroysItself)
        {
            EXPECT_EQ(gDestroyedByCallback.size(), 2U);
        }

        // Let the survivors go for the next case.
        gVictims.clear();
        gPrepareDestroysItself = false;
        gPrepareAnswer = true;
        GarbageCollectSharedAssets(true);
        EXPECT_FALSE(Exists(first));
        EXPECT_FALSE(Exists(second));
    }
}

TEST_F(UnusedAssetCallbackTest, RebuildingAScriptInstanceMayDestroyObjectsNotYetSwept)
{
    const ScriptingWrapperHooks wrapperHooks = {&StrongFakeHandle, &WeakFakeHandle, &FakeHandleTarget, &FreeFakeHandle,
                                                &SetFakeWrapperPointer};
    SetScriptingWrapperHooks(&wrapperHooks);

    // A scene game object whose script component lost its collected instance (the component is not in the game
    // object's list, so nothing reaches it) and unused assets around it.
    std::vector<Object*> made;
    GameObject* owner = MakeGameObject("Owner", nullptr, made);
    Component* script = static_cast<Component*>(MakeObject(ClassID(MonoBehaviour), made));
    script->SetGameObjectInternal(owner);
    int wrapper = 0;
    script->SetCachedManagedObject(&wrapper);
    const int scriptID = script->GetInstanceID();
    std::vector<int> assets;
    for (int i = 0; i < 16; ++i)
        assets.push_back(MakeAsset("Unused", made)->GetInstanceID());

    // The rebuild destroys the unused assets that the pass lists after the script, i.e. still has to read.
    std::vector<int> listed;
    FindObjectIDsOfType(ClassID(Object), &listed);
    auto scriptAt = std::find(listed.begin(), listed.end(), scriptID);
    ASSERT_NE(scriptAt, listed.end());
    for (auto it = scriptAt + 1; it != listed.end(); ++it)
        if (std::find(assets.begin(), assets.end(), *it) != assets.end())
            gVictims.push_back(*it);
    ASSERT_FALSE(gVictims.empty()) << "no unused asset is listed after the script";

    {
        // The test component is not stored in a file, so restoring its fields reports that; only freeing matters.
        LogCapture log;
        GarbageCollectSharedAssets(true);
    }
    EXPECT_EQ(gRebuilds, 1);
    EXPECT_EQ(gDestroyedByCallback, gVictims);
    for (int asset : assets)
        EXPECT_FALSE(Exists(asset)) << asset;
    EXPECT_TRUE(Exists(owner->GetInstanceID()));
    EXPECT_TRUE(Exists(scriptID));
}
} // namespace
