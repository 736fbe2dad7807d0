#pragma once
#include <string>
#include <vector>

// Start-up and shutdown of the embedded scripting runtime, and the security set-up done before every assembly
// load. All of it runs on the main thread.

// The runtime version the engine's assemblies were built for; the runtime may run them on a newer profile.
extern const char* const kMonoRuntimeVersion;
extern const char* const kMonoRootDomainName;

// Runs in main before InitializeMono and before the player starts other threads: sets the runtime's thread
// suspension mode in the environment, turns on direct calls of compiled managed code and fills the native-entry
// registry of plug-in imports (see MonoRuntimeExtensions.h).
void RegisterMonoModules();

// Starts the runtime with the assembly folders (the first is the assembly root) and the configuration folder.
// False when the root domain could not be created; the player then exits.
bool InitializeMono(const std::vector<std::string>& monoPaths, const std::string& configFolder);
// Shuts the runtime down; no managed code may run afterwards. Once per run, after the engine's clean-up.
void CleanupMono();
bool IsMonoInitialized();
// The runtime's assembly search path: the folders in order, a colon between each two.
std::string JoinMonoAssemblyPath(const std::vector<std::string>& monoPaths);
// Whether the core library is where the runtime will look for it: directly in one of the assembly folders, or in
// the profile folder below the first. Without it the runtime would end the process while creating the domain.
bool HasCoreLibrary(const std::vector<std::string>& monoPaths);

// A thread other than the main thread (the background loader) attaches before it touches script classes or
// managed objects, and detaches before it ends.
void AttachCurrentThreadToMono();
void DetachCurrentThreadFromMono();

void InitializeMonoSecurity();
bool IsPlatformAssemblyCallback(const char* assemblyPath);
// Whether the folder is one of the remembered assembly folders (whole-string comparison).
bool IsInMonoPaths(const std::string& folder);
const std::vector<std::string>& GetMonoPaths();
