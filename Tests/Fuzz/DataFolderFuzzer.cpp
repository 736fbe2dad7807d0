// Loads a whole data folder held in memory the way the player loads its data: "mainData" and
// "sharedassets0.assets" are opened through the persistent manager, the assets file's preload list is read, then
// both files completely, on a loading thread, and integrated at once (repairs, then wake-up through the awake queue).
// The loaded scene is then used as the engine uses it (component lookups, hierarchy walks, world matrices, messages, a
// clone), swept for unused objects as a level load ends, and destroyed.
//
// Input: a 4-byte little-endian length, that many bytes of "mainData", then "sharedassets0.assets". The seeds in
// Tests/Fuzz/DataFolderSeeds come from the demo data (Tools/make-fuzz-seeds.sh writes them again).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Threads/Thread.h"

namespace
{
const char* const kFiles[] = {"mainData", "sharedassets0.assets"};

// Every engine class except the scripting ones: reading those needs a running scripting runtime, which a
// fuzzer does not start. Objects of unregistered classes are skipped by the loader with a report.
bool StartEngine()
{
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    InitClassIDLimit();
    RegisterBaseClassesClasses();
    RegisterGameCodeClasses();
    RegisterInputClasses();
    RegisterMiscClasses();
    RegisterGraphicsClasses();
    RegisterShadersClasses();
    RegisterCameraClasses();
    RegisterFiltersClasses();
    RegisterDynamicsClasses();
    RegisterAudioClasses();
    RegisterAnimationClasses();
    RegisterNetworkClasses();
    InitializeClassRegistry();
    InitializeEngine();
    InitializeEngineGraphics();
    return true;
}

// The bytes split into the blocks the memory reader serves, each block full size.
std::vector<std::vector<unsigned char>> MakeBlocks(const uint8_t* data, size_t size)
{
    const size_t blockSize = MemoryCacherReadBlocks::kBlockSize;
    std::vector<std::vector<unsigned char>> blocks;
    for (size_t offset = 0; offset < size || blocks.empty(); offset += blockSize)
    {
        blocks.emplace_back(blockSize, 0);
        size_t count = std::min(blockSize, size - std::min(size, offset));
        if (count > 0)
            memcpy(blocks.back().data(), data + offset, count);
    }
    return blocks;
}

std::set<int> LiveObjectIDs()
{
    std::vector<int> ids;
    FindObjectIDsOfType(ClassID(Object), &ids);
    return std::set<int>(ids.begin(), ids.end());
}

// What a frame and a level switch do with the loaded scene.
void UseScene(const std::set<int>& loaded)
{
    std::vector<int> gameObjects;
    for (int instanceID : loaded)
        if (GameObject* gameObject = DynamicCastByClassID<GameObject>(InstanceIDToObject(instanceID)))
        {
            gameObjects.push_back(instanceID);
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                gameObject->GetComponentPtrAtIndex(i);
            Transform* transform = FindComponentOfClass<Transform>(*gameObject);
            if (!transform)
                continue;
            transform->GetLocalToWorldMatrix();
            transform->GetRoot();
            for (int i = 0; i < transform->GetChildrenCount(); ++i)
                transform->GetChild(i);
        }
    MessageData noData;
    SendMessageToAllActiveGameObjects(kOnApplicationQuit, noData);
    if (!gameObjects.empty())
        if (GameObject* first = DynamicCastByClassID<GameObject>(InstanceIDToObject(gameObjects.front())))
            if (Object* copy = CloneObject(*first))
                DestroyObjectImmediate(copy);
}

// A level load ends with the unused-asset sweep; what it leaves must hold no link to what it freed.
void SweepAndWalkTransforms()
{
    GarbageCollectSharedAssets(false);
    std::vector<Object*> transforms;
    FindObjectsOfType(ClassID(Transform), &transforms);
    for (Object* transform : transforms)
        static_cast<Transform*>(transform)->GetLocalToWorldMatrix();
}

// Game objects go with their hierarchies, as a level unload does; the rest one by one.
void DestroyObjectsSince(const std::set<int>& before)
{
    std::set<int> after = LiveObjectIDs();
    for (int instanceID : after)
        if (!before.count(instanceID))
            if (GameObject* gameObject = DynamicCastByClassID<GameObject>(InstanceIDToObject(instanceID)))
                if (!gameObject->IsDestroying())
                    DestroyObjectImmediate(gameObject, true);
    for (int instanceID : LiveObjectIDs())
        if (!before.count(instanceID))
            DestroySingleObject(InstanceIDToObject(instanceID));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = StartEngine();
    (void)started;
    if (size < 4 || size > (1 << 22))
        return 0;
    uint32_t mainDataSize = 0;
    memcpy(&mainDataSize, data, 4);
    data += 4;
    size -= 4;
    mainDataSize = std::min<uint32_t>(mainDataSize, static_cast<uint32_t>(size));
    const size_t sizes[] = {mainDataSize, size - mainDataSize};
    const uint8_t* starts[] = {data, data + mainDataSize};

    std::set<int> before = LiveObjectIDs();
    {
        PathNamePersistentManager manager(2);
        std::vector<std::vector<unsigned char>> storage[2];
        for (int file = 0; file < 2; ++file)
        {
            storage[file] = MakeBlocks(starts[file], sizes[file]);
            std::vector<unsigned char*> blocks;
            for (std::vector<unsigned char>& block : storage[file])
                blocks.push_back(block.data());
            manager.LoadMemoryBlockStream(kFiles[file], blocks, 0, static_cast<int>(sizes[file]));
        }
        std::thread loader(
            [&manager]
            {
                // The preload list (local file ID 1 of the assets file) and the assets are read first, then the
                // first file's objects as a level's: scene objects, which the sweep keeps.
                int preloadID = manager.InstanceIDForPathAndFileID(kFiles[1], 1);
                if (PreloadData* preload = DynamicCastByClassID<PreloadData>(manager.LoadObjectThreaded(preloadID)))
                {
                    std::vector<int> assets;
                    for (const PPtr<Object>& asset : preload->GetAssets())
                        assets.push_back(asset.GetInstanceID());
                    manager.LoadObjectsThreaded(assets.data(), static_cast<int>(assets.size()));
                }
                manager.LoadFileCompletelyThreaded(kFiles[1], nullptr, nullptr, -1, false);
                manager.LoadFileCompletelyThreaded(kFiles[0], nullptr, nullptr, -1, true);
            });
        loader.join();
        manager.IntegrateAllThreadedObjects();

        std::set<int> loaded = LiveObjectIDs();
        for (int instanceID : before)
            loaded.erase(instanceID);
        UseScene(loaded);
        SweepAndWalkTransforms();
        DestroyObjectsSince(before);
    }
    return 0;
}
