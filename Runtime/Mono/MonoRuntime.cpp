#define OXBEL_LOG_FILE "Runtime/Mono/MonoRuntime"
#include "Runtime/Mono/MonoRuntime.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Platform/Services/PluginEntryPoints.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Export/RegisterAllInternalCalls.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoRuntimeExtensions.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/SystemInfo.h"

// Exported by the runtime but missing from its public headers.
extern "C" void mono_set_defaults(int verboseLevel, uint32_t optimizations);
extern "C" uint32_t mono_parse_default_optimizations(const char* text);

const char* const kMonoRuntimeVersion = "v2.0.50727";
const char* const kMonoRootDomainName = "Oxbel Root Domain";

namespace
{
std::vector<std::string> gMonoPaths;
MonoDomain* gRootDomain = nullptr;

mono_bool PlatformAssemblyCallback(const char* path)
{
    return IsPlatformAssemblyCallback(path) ? 1 : 0;
}

// The class libraries import the runtime's native helpers by library name. The runtime's own configuration
// file, which maps those names, is not read (the data folder carries everything it runs on): the helpers ship
// in the first assembly folder and the names are mapped to them here. A name left unmapped fails its first call
// with DllNotFoundException (formatting a double, for one, calls into "libc" and "System.Native").
void MapClassLibraryNativeImports(const std::string& assemblyFolder)
{
    const std::string nativeHelper = assemblyFolder + "/libmono-native.so";
    const std::string posixHelper = assemblyFolder + "/libMonoPosixHelper.so";
    const struct
    {
        const char* imported;
        const char* target;
    } kMappings[] = {
        {"System.Native", nativeHelper.c_str()},
        {"System.Net.Security.Native", nativeHelper.c_str()},
        {"MonoPosixHelper", posixHelper.c_str()},
        {"libc", "libc.so.6"},
    };
    for (const auto& mapping : kMappings)
        mono_dllmap_insert(nullptr, mapping.imported, nullptr, mapping.target, nullptr);
}

// The runtime only has its newer class-library profile; asking it for the engine's version would print a
// fallback warning, so the domain is created for the version the runtime itself picks.
MonoDomain* CreateRootDomain()
{
    return mono_jit_init(kMonoRootDomainName);
}
// Collects the managed heap and waits until the finalizers of everything found unreachable have run.
void FinalizeUnreachableObjects()
{
    mono_gc_collect(mono_gc_max_generation());
    MonoClass* collector = mono_class_from_name(mono_get_corlib(), "System", "GC");
    MonoMethod* wait = collector ? mono_class_get_method_from_name(collector, "WaitForPendingFinalizers", 0) : nullptr;
    MonoObject* exception = nullptr;
    if (wait)
        mono_runtime_invoke(wait, nullptr, nullptr, &exception);
}
} // namespace

void RegisterMonoModules()
{
    // Without preemptive suspension some runtime calls made from native frames abort. Set here, before the
    // player starts its helper threads: setenv is unsafe while another thread reads the environment (the
    // graphics driver starts on a helper thread while the runtime starts).
    setenv("MONO_THREADS_SUSPEND", "preemptive", 1);
    // The collector starts a marking thread for each processor of the machine; a process held to fewer
    // processors gets as many as it can run at once (the others would only take turns). A setting of the
    // user's stays.
    setenv("GC_MARKERS", std::to_string(GetUsableProcessorCount()).c_str(), 0);
    mono_aot_direct_icalls = 1;
    // The native plug-in packages linked into the player, which scripts import from "__Internal".
    RegisterPluginEntryPoints();
}

bool InitializeMono(const std::vector<std::string>& monoPaths, const std::string& configFolder)
{
    for (size_t i = 0; i < monoPaths.size(); ++i)
        PrintConsole("Mono path[%d] = '%s'\n", static_cast<int>(i), monoPaths[i].c_str());

    mono_set_dirs(monoPaths.empty() ? nullptr : monoPaths[0].c_str(), configFolder.c_str());
    std::string assemblyPath = JoinMonoAssemblyPath(monoPaths);
    mono_set_assemblies_path(assemblyPath.c_str());
    gMonoPaths = monoPaths;
    // Scripts are compiled when first run; with no ahead-of-time images to look for, loading an assembly does
    // not probe the dynamic loader for one (each probe waits for any library another thread is loading).
    // Float expressions of scripts are evaluated in double precision and rounded to single precision where a
    // value is stored; the runtime's default, single-precision arithmetic (float32), would round every step.
    mono_set_defaults(0, mono_parse_default_optimizations("-aot,-float32"));

    if (!HasCoreLibrary(monoPaths))
        return false;
    gRootDomain = CreateRootDomain();
    if (!gRootDomain)
        return false;

    mono_thread_set_main(mono_thread_current());
    SetScriptingMainThread();
    MapClassLibraryNativeImports(monoPaths[0]);
    // Internal calls are registered once the runtime is up: registration needs the runtime's tables, and
    // must precede the first assembly load, since methods bind their internal call when first compiled.
    InstallMonoRuntimeExtensions();
    RegisterAllInternalCalls();
    InstallManagedWrapperHooks();
    return true;
}

void CleanupMono()
{
    if (!gRootDomain)
        return;
    UninstallManagedWrapperHooks();
    ProcessPendingNativeRecordReleases();
    FinalizeUnreachableObjects();
    // Finalizers may have queued releases; the records of managed owners that are still alive are never
    // finalized, so they are released here.
    ProcessPendingNativeRecordReleases();
    ReleaseTrackedNativeRecords();
    // The runtime's own clean-up (mono_jit_cleanup) is not run: in this runtime build it always waits 2 s for
    // its finalizer thread to report back, which it never does, and the runtime cannot start again in the same
    // process anyway. The process ends soon after; the managed heap and the runtime's threads end with it.
    mono_runtime_set_shutting_down();
    UninstallMonoRuntimeExtensions();
    gRootDomain = nullptr;
}

std::string JoinMonoAssemblyPath(const std::vector<std::string>& monoPaths)
{
    std::string joined;
    for (size_t i = 0; i < monoPaths.size(); ++i)
    {
        if (i != 0)
            joined += ':';
        joined += monoPaths[i];
    }
    return joined;
}

bool HasCoreLibrary(const std::vector<std::string>& monoPaths)
{
    for (const std::string& path : monoPaths)
        if (IsRegularFile(path + "/mscorlib.dll"))
            return true;
    return !monoPaths.empty() && IsRegularFile(monoPaths[0] + "/mono/4.5/mscorlib.dll");
}

bool IsMonoInitialized()
{
    return gRootDomain != nullptr;
}

void AttachCurrentThreadToMono()
{
    if (gRootDomain)
        mono_thread_attach(gRootDomain);
}

void DetachCurrentThreadFromMono()
{
    if (!gRootDomain)
        return;
    if (MonoThread* thread = mono_thread_current())
        mono_thread_detach(thread);
}

void InitializeMonoSecurity()
{
    // Security mode none: the platform-assembly callback is installed, but the core security model that
    // would consult it stays off, as does the verifier (the runtime's default).
    mono_security_set_core_clr_platform_callback(&PlatformAssemblyCallback);
    mono_socket_security_set_enabled(0);
}

bool IsPlatformAssemblyCallback(const char* assemblyPath)
{
    std::string path = assemblyPath ? assemblyPath : "";
    for (char& c : path)
        if (c == '\\')
            c = '/';
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    bool answer = IsInMonoPaths(folder);
    PrintConsole(answer ? "Platform assembly: %s (this message is harmless)\n"
                        : "Non platform assembly: %s (this message is harmless)\n",
                 assemblyPath ? assemblyPath : "");
    return answer;
}

bool IsInMonoPaths(const std::string& folder)
{
    for (const std::string& path : gMonoPaths)
        if (path == folder)
            return true;
    return false;
}

const std::vector<std::string>& GetMonoPaths()
{
    return gMonoPaths;
}
