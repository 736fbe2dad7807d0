/*
 * Boots the scripting runtime once, loads three assemblies and registers Nop as an internal call.
 * Each benchmark then finds its classes in the test-scripts image. Two benchmarks invoke the same
 * empty instance method from native code, one with a precompiled entry pointer and one without, on
 * an object pinned by a GC handle. The third calls one managed method through an unmanaged thunk,
 * and that method makes the internal calls in a loop. Every benchmark reaches BootRuntime through
 * ScriptClass.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/FileUtilities.h"

// Per-call cost of the two directions of the scripting bridge: a native call of an empty managed instance
// method through the engine's direct call path, and a managed call of an internal call.

namespace
{
// Registered as the native side of InternalCallProbe::Nop. It returns its argument unchanged.
int Nop(int value)
{
    return value;
}

MonoManager* BootRuntime()
{
    // Cached after the first successful boot. A failed InitializeMono returns nullptr without
    // setting it.
    static MonoManager* manager = nullptr;
    if (manager)
        return manager;
    RegisterAllClasses();
    InitializeClassRegistry();
    // The data folder comes from a build-time macro. The managed assemblies are looked up in its
    // Managed subfolder.
    std::string data = OXBEL_MONO_TEST_DATA;
    SetBasePath(data);
    RegisterMonoModules();
    if (!InitializeMono({data + "/Managed"}, data + "/Managed"))
        return nullptr;
    // Registered before DidLoad loads the assemblies, which are given to the manager on the next
    // lines.
    mono_add_internal_call("InternalCallProbe::Nop", reinterpret_cast<const void*>(&Nop));
    manager = static_cast<MonoManager*>(Produce(ClassID(MonoManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kMonoManagerSlot, manager);
    // MonoTestScripts.dll is at position 2 in this list, the image index that ScriptClass asks
    // for.
    manager->SetAssemblyNames({"OxbelEngine.dll", "NotLoadedInThePlayer.dll", "MonoTestScripts.dll"});
    manager->DidLoad(kDidLoadCreated);
    return manager;
}

MonoClass* ScriptClass(const char* name)
{
    // The classes are looked up in the empty namespace.
    return mono_class_from_name(BootRuntime()->GetLoadedImage(2), "", name);
}

void NativeToManagedEmptyInstanceMethod(benchmark::State& state)
{
    MonoClass* klass = ScriptClass("CallTarget");
    MonoObject* target = mono_object_new(mono_domain_get(), klass);
    // A pinned GC handle keeps the target alive and unmoved for the whole loop. It is freed
    // afterwards.
    uint32_t keep = mono_gchandle_new(target, 1);
    MonoMethod* method = mono_class_get_method_from_name(klass, "Empty", 0);
    // The compiled entry pointer is fetched once, outside the loop, so only the call itself is
    // timed.
    void* entry = GetCompiledMethodPointer(mono_domain_get(), method);
    for (auto _ : state)
    {
        MonoException* exception = nullptr;
        benchmark::DoNotOptimize(InvokeMethodDirectOrRuntime(method, entry, target, &exception));
    }
    mono_gchandle_free(keep);
}
BENCHMARK(NativeToManagedEmptyInstanceMethod);

void NativeToManagedThroughRuntimeInvoke(benchmark::State& state)
{
    MonoClass* klass = ScriptClass("CallTarget");
    MonoObject* target = mono_object_new(mono_domain_get(), klass);
    uint32_t keep = mono_gchandle_new(target, 1);
    MonoMethod* method = mono_class_get_method_from_name(klass, "Empty", 0);
    for (auto _ : state)
    {
        MonoException* exception = nullptr;
        // Passing nullptr instead of a compiled pointer is the only difference from the benchmark
        // above.
        benchmark::DoNotOptimize(InvokeMethodDirectOrRuntime(method, nullptr, target, &exception));
    }
    mono_gchandle_free(keep);
}
BENCHMARK(NativeToManagedThroughRuntimeInvoke);

// One managed loop makes many internal calls; the time per internal call is the loop's time divided by its count.
void ManagedToNativeInternalCall(benchmark::State& state)
{
    const int callsPerLoop = 100000;
    MonoMethod* method = mono_class_get_method_from_name(ScriptClass("InternalCallProbe"), "CallNop", 1);
    // The thunk takes the managed method's argument followed by an out-pointer for a thrown
    // exception.
    typedef int (*CallNopEntry)(int count, MonoException** exception);
    CallNopEntry entry = reinterpret_cast<CallNopEntry>(mono_method_get_unmanaged_thunk(method));
    for (auto _ : state)
    {
        MonoException* exception = nullptr;
        benchmark::DoNotOptimize(entry(callsPerLoop, &exception));
    }
    state.SetItemsProcessed(state.iterations() * callsPerLoop);
    // kIsRate divides the call count by the elapsed seconds and kInvert flips the result into
    // seconds per call. For example, 100 000 calls in 1 ms gives 10 ns each.
    state.counters["ns_per_internal_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * callsPerLoop,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ManagedToNativeInternalCall)->Unit(benchmark::kMillisecond);
} // namespace
