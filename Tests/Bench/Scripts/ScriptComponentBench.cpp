#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/FileUtilities.h"

// Cost of a player frame spent in scripts: many script components with an empty Update, many coroutines that
// yield null every frame, and the two scripted workloads of the object model: N objects that each turn
// themselves through Transform every frame, and 10 000 instantiations of a ten-node prefab from a script.
// The two workloads also print a digest of what they made (every turned rotation to the bit; every clone's
// names, children, placement and components) as the benchmark's label: two builds that print the same digest
// computed the same results.

namespace
{
double gNow = 0.0;
double FakeClock()
{
    return gNow;
}

MonoManager* SetUpPlayer()
{
    static MonoManager* manager = nullptr;
    if (manager)
        return manager;
    RegisterAllClasses();
    InitializeClassRegistry();
    std::string data = OXBEL_SCRIPT_TEST_DATA;
    SetBasePath(data);
    RegisterMonoModules();
    if (!InitializeMono({data + "/Managed"}, data + "/Managed"))
        return nullptr;
    const struct
    {
        int slot;
        int classID;
    } kManagers[] = {{kTimeManagerSlot, ClassID(TimeManager)},
                     {kInputManagerSlot, ClassID(InputManager)},
                     {kDelayedCallManagerSlot, ClassID(DelayedCallManager)}};
    for (const auto& entry : kManagers)
        SetManagerPtrInContext(entry.slot,
                               static_cast<GameManager*>(Produce(entry.classID, 0, nullptr, kCreateObjectDefault)));
    GetTimeManager().SetClock(&FakeClock);
    InitializeBehaviourManagers();
    GameObject::InitializeMessageIdentifiers();
    MonoBehaviour::InitializeClass();
    GameObject::InitializeMessageHandlers();
    manager = static_cast<MonoManager*>(Produce(ClassID(MonoManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kMonoManagerSlot, manager);
    manager->SetAssemblyNames({"OxbelEngine.dll", "NotLoadedInThePlayer.dll", "ScriptComponentTestScripts.dll"});
    manager->DidLoad(kDidLoadCreated);
    return manager;
}

MonoScript* MakeScript(const char* className)
{
    MonoScript* script = static_cast<MonoScript*>(Produce(ClassID(MonoScript), 0, nullptr, kCreateObjectDefault));
    script->SetClassName(className);
    script->SetAssemblyName("ScriptComponentTestScripts.dll");
    SetUpPlayer()->RegisterScript(script);
    script->DidLoad(kDidLoadCreated);
    return script;
}

void Frame()
{
    gNow += 1.0 / 30.0;
    PlayerLoop(true, false);
}

// count game objects, each with one script component of the class.
std::vector<GameObject*> MakeScripted(const char* className, int count)
{
    MonoScript* script = MakeScript(className);
    std::vector<GameObject*> objects;
    for (int i = 0; i < count; ++i)
    {
        GameObject& gameObject = CreateGameObject("Scripted", {"Transform"});
        AddComponent(gameObject, ClassID(MonoBehaviour), script);
        objects.push_back(&gameObject);
    }
    Frame();
    return objects;
}

// FNV-1a over the bit patterns of the objects' local rotations, in creation order.
std::string RotationDigest(const std::vector<GameObject*>& objects)
{
    uint64_t digest = 14695981039346656037ULL;
    for (GameObject* gameObject : objects)
    {
        const Quaternionf& q = FindComponentOfClass<Transform>(*gameObject)->GetLocalRotation();
        const float parts[] = {q.x, q.y, q.z, q.w};
        for (float part : parts)
        {
            uint32_t bits;
            std::memcpy(&bits, &part, sizeof(bits));
            for (int shift = 0; shift < 32; shift += 8)
                digest = (digest ^ ((bits >> shift) & 0xFF)) * 1099511628211ULL;
        }
    }
    char text[40];
    snprintf(text, sizeof(text), "rotations %016llx", static_cast<unsigned long long>(digest));
    return text;
}

void DestroyAll(std::vector<GameObject*>& objects)
{
    for (GameObject* gameObject : objects)
        DestroyObjectImmediate(gameObject, true);
    Frame();
}

void FrameWithEmptyUpdates(benchmark::State& state)
{
    if (!SetUpPlayer())
    {
        state.SkipWithError("the scripting runtime did not start");
        return;
    }
    std::vector<GameObject*> objects = MakeScripted("EmptyUpdate", static_cast<int>(state.range(0)));
    // Proof that the frame really runs every script: the members of the update list.
    state.counters["updating"] = GetBehaviourManager().GetMemberCount();
    for (auto _ : state)
        Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    DestroyAll(objects);
}
BENCHMARK(FrameWithEmptyUpdates)->Arg(5000)->Unit(benchmark::kMillisecond);

void FrameWithNullYieldingCoroutines(benchmark::State& state)
{
    if (!SetUpPlayer())
    {
        state.SkipWithError("the scripting runtime did not start");
        return;
    }
    std::vector<GameObject*> objects = MakeScripted("NullYielder", static_cast<int>(state.range(0)));
    for (GameObject* gameObject : objects)
    {
        MonoBehaviour* behaviour =
            static_cast<MonoBehaviour*>(FindComponentOfClass(*gameObject, ClassID(MonoBehaviour)));
        CallMonoMethodByName(behaviour->GetInstance(), "StartLoop", nullptr, behaviour);
    }
    Frame();
    // Proof that every coroutine is still running: one scheduled continuation each.
    state.counters["scheduled"] = static_cast<double>(GetDelayedCallManager().GetCallCount());
    for (auto _ : state)
        Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    DestroyAll(objects);
}
BENCHMARK(FrameWithNullYieldingCoroutines)->Arg(1000)->Unit(benchmark::kMillisecond);

// "Scripted objects": after 30 warm-up frames, the mean of 300 frames (pacing off) with N objects whose script
// turns its transform about Y by the frame's delta time.
void FrameWithRotatingScripts(benchmark::State& state)
{
    if (!SetUpPlayer())
    {
        state.SkipWithError("the scripting runtime did not start");
        return;
    }
    std::vector<GameObject*> objects = MakeScripted("YRotator", static_cast<int>(state.range(0)));
    for (int warmUp = 0; warmUp < 30; ++warmUp)
        Frame();
    for (auto _ : state)
        Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel(RotationDigest(objects));
    DestroyAll(objects);
}
BENCHMARK(FrameWithRotatingScripts)->Arg(5000)->Arg(20000)->Iterations(300)->Unit(benchmark::kMillisecond);

MonoObject* CallWorkload(const char* method, void** arguments)
{
    MonoImage* scripts = SetUpPlayer()->GetLoadedImage(2);
    MonoClass* workload = mono_class_from_name(scripts, "", "InstancingWorkload");
    return CallStaticMonoMethod(mono_class_get_method_from_name(workload, method, -1), arguments);
}

// "Instancing": 10 000 instantiations from a script of a ten-node prefab under one parent (timed), then the
// parent destroyed (reported as destroySeconds).
void InstantiatePrefabFromScript(benchmark::State& state)
{
    if (!SetUpPlayer())
    {
        state.SkipWithError("the scripting runtime did not start");
        return;
    }
    int count = static_cast<int>(state.range(0));
    MonoObject* prefab = CallWorkload("MakePrefab", nullptr);
    uint32_t prefabHandle = mono_gchandle_new(prefab, false);
    double destroySeconds = 0.0;
    int made = 0;
    std::string digest;
    for (auto _ : state)
    {
        void* instantiate[] = {prefab, &count};
        MonoObject* parent = CallWorkload("Instantiate", instantiate);
        state.PauseTiming();
        void* parentArgument[] = {parent};
        made = *static_cast<int*>(mono_object_unbox(CallWorkload("CountUnder", parentArgument)));
        digest = MonoStringToStdString(reinterpret_cast<MonoString*>(CallWorkload("Describe", parentArgument)));
        auto start = std::chrono::steady_clock::now();
        CallWorkload("Destroy", parentArgument);
        destroySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Frame();
        state.ResumeTiming();
    }
    state.counters["instances"] = made;
    state.counters["destroySeconds"] = destroySeconds / static_cast<double>(state.iterations());
    state.SetLabel("clones " + digest);
    void* prefabArgument[] = {prefab};
    CallWorkload("Destroy", prefabArgument);
    mono_gchandle_free(prefabHandle);
}
BENCHMARK(InstantiatePrefabFromScript)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);

// The same frame with no scripts, for the fixed cost of the loop itself.
void EmptyFrame(benchmark::State& state)
{
    if (!SetUpPlayer())
    {
        state.SkipWithError("the scripting runtime did not start");
        return;
    }
    for (auto _ : state)
        Frame();
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);
} // namespace
