// Loads a generated level of 20 000 objects on the loading thread while the main thread runs frames, and
// reports the worst main-thread frame and the total load time. The frame that switches levels integrates the
// level file's own objects all at once; it is reported apart from the budgeted frames.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/EngineLevelLoader.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"

namespace
{
typedef std::chrono::steady_clock Clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Object* Make(int classID, std::vector<Object*>& made)
{
    Object* object = Produce(classID, 0, nullptr, kCreateObjectDefault);
    made.push_back(object);
    return object;
}

// Game objects with a transform each, chained in groups of ten under a root per group.
void MakeScene(int gameObjectCount, std::vector<Object*>& made, std::vector<Object*>& file)
{
    Transform* groupRoot = nullptr;
    for (int i = 0; i < gameObjectCount; ++i)
    {
        GameObject* gameObject = static_cast<GameObject*>(Make(ClassID(GameObject), made));
        gameObject->SetName(("Object" + std::to_string(i)).c_str());
        gameObject->SetIsActiveInternal(true);
        Transform* transform = static_cast<Transform*>(Make(ClassID(Transform), made));
        gameObject->GetComponentContainerInternal().push_back(
            GameObject::ComponentPair(ClassID(Transform), LazyObjectPtr(transform)));
        transform->SetGameObjectInternal(gameObject);
        if (i % 10 == 0)
            groupRoot = transform;
        else
        {
            groupRoot->GetChildrenInternal().push_back(LazyObjectPtr(transform));
            transform->GetParentPtrInternal().SetObject(groupRoot);
        }
        file.push_back(gameObject);
        file.push_back(transform);
    }
}

struct Data
{
    std::string folder;
    int assetCount;
    int sceneObjectCount;
};

// mainData (the global managers), sharedassets1.assets (text assets) and level1 (game objects with transforms).
void WriteData(const Data& data)
{
    SetBasePath(data.folder);
    PersistentManager* writer = new PathNamePersistentManager(2);
    std::vector<Object*> made;
    std::vector<Object*> managers;
    const ManagerTable& table = GetGameManagerTable();
    for (int slot = 0; slot <= kMasterServerInterfaceSlot; ++slot)
        managers.push_back(Make(table.classIDs[slot] == -1 ? ClassID(TextAsset) : table.classIDs[slot], made));
    writer->WriteFile("mainData", managers);

    std::vector<Object*> assets;
    for (int i = 0; i < data.assetCount; ++i)
    {
        TextAsset* asset = static_cast<TextAsset*>(Make(ClassID(TextAsset), made));
        asset->SetName(("Asset" + std::to_string(i)).c_str());
        asset->SetScript(std::string(64, 'x'));
        assets.push_back(asset);
    }
    writer->WriteFile("sharedassets1.assets", assets);
    std::vector<Object*> level;
    MakeScene(data.sceneObjectCount / 2, made, level);
    writer->WriteFile("level1", level);

    LockObjectCreation();
    for (Object* object : made)
        DestroyObjectAndFree(object);
    UnlockObjectCreation();
    for (int slot = 0; slot < kManagerCount; ++slot)
        SetManagerPtrInContext(slot, nullptr);
    delete writer;
}

void SetUpEngine()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    InitializeEngine();
    // The scripting manager needs the scripting runtime, which the benchmark does not start.
    GetGameManagerTable().classIDs[kMonoManagerSlot] = -1;
    InitializeEngineGraphics();
    InstallEngineLevelLoader();
}

// One background level switch; frames run back to back with a millisecond's pause, as a paced player idles.
// With replaceLoadedScene the level is first loaded at once, so that the measured switch also destroys a
// loaded scene of the same size.
void RunBackgroundLevelLoad(benchmark::State& state, bool replaceLoadedScene)
{
    SetUpEngine();
    Data data;
    char pattern[] = "/tmp/oxbel-levels-bench-XXXXXX";
    data.folder = mkdtemp(pattern);
    data.assetCount = static_cast<int>(state.range(0));
    data.sceneObjectCount = static_cast<int>(state.range(1));
    WriteData(data);

    double worstBudgetedFrame = 0.0, switchFrame = 0.0, totalLoad = 0.0;
    int frames = 0;
    for (auto _ : state)
    {
        PersistentManager* manager = new PathNamePersistentManager(2);
        PreloadGlobalManagers("mainData");
        PlayerLoadGlobalManagers("mainData");
        ResetLevelState(0);
        if (replaceLoadedScene)
        {
            PreloadLevelOperation* first = PreloadLevelOperation::LoadLevel("level1", "sharedassets1.assets", 1,
                                                                            PreloadLevelOperation::kLoadLevel, true);
            GetPreloadManager().UpdatePreloadingForFrame();
            first->Release();
        }

        Clock::time_point start = Clock::now();
        PreloadLevelOperation* operation = PreloadLevelOperation::LoadLevel("level1", "sharedassets1.assets", 1,
                                                                            PreloadLevelOperation::kLoadLevel, false);
        while (!operation->IsDone())
        {
            Clock::time_point frameStart = Clock::now();
            bool switching = operation->GetProgress() >= 0.9f;
            GetPreloadManager().UpdatePreloadingForFrame();
            double frame = MillisecondsSince(frameStart);
            if (switching || operation->IsDone())
                switchFrame = std::max(switchFrame, frame);
            else
                worstBudgetedFrame = std::max(worstBudgetedFrame, frame);
            ++frames;
            Thread::Sleep(0.001);
        }
        totalLoad = MillisecondsSince(start);
        operation->Release();

        StopPreloadManager();
        CleanupPreloadManager();
        DestroyAllObjects();
        delete manager;
    }
    state.counters["worst_budgeted_frame_ms"] = worstBudgetedFrame;
    state.counters["level_switch_frame_ms"] = switchFrame;
    state.counters["total_load_ms"] = totalLoad;
    state.counters["frames"] = frames;
    std::string command = "rm -rf '" + data.folder + "'";
    if (system(command.c_str()) != 0)
        state.SkipWithError("could not remove the data folder");
}

void BM_BackgroundLevelLoad(benchmark::State& state)
{
    RunBackgroundLevelLoad(state, false);
}

void BM_BackgroundLevelReplace(benchmark::State& state)
{
    RunBackgroundLevelLoad(state, true);
}
} // namespace

// (assets in the shared-assets file, objects in the level file): 20 000 objects in all.
BENCHMARK(BM_BackgroundLevelLoad)
    ->Args({20000, 0})
    ->Args({10000, 10000})
    ->Args({0, 20000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same switches away from a loaded copy of the level: the switching frame also destroys the old scene.
BENCHMARK(BM_BackgroundLevelReplace)
    ->Args({20000, 0})
    ->Args({10000, 10000})
    ->Args({0, 20000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
