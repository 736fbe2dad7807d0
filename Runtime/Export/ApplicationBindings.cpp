// Internal calls of application services: application, loading, coroutines, logging, input, preferences, random
// numbers, resources and time.
#define OXBEL_LOG_FILE "Runtime/Export/ApplicationBindings"
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Platform/AppKit/AppPaths.h"
#include "PlatformDependent/Player/DeviceServices.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/ScriptComponentBindings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/EngineVersion.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerApplicationProperties.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Runtime/Mono/WrapperConversion.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
void ReleaseAsyncOperation(void* operation)
{
    // This is the release function for tracked operations and for the finalizer path; it drops one
    // reference rather than deleting.
    static_cast<AsyncOperation*>(operation)->Release();
}

// A managed AsyncOperation holding the operation's reference; null for none.
MonoObject* CreateManagedAsyncOperation(AsyncOperation* operation)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager ? manager->GetCommonClass(kCommonAsyncOperation) : nullptr;
    // When the class is missing, the operation's reference is released here so it is not leaked,
    // and the script gets null.
    if (!operation || !klass)
    {
        if (operation)
            operation->Release();
        return nullptr;
    }
    // The object is made in the current domain and given the operation's address in its native
    // field. It is then tracked with ReleaseAsyncOperation as its release function.
    MonoObject* managed = mono_object_new(mono_domain_get(), klass);
    NativeRecordField(managed) = operation;
    TrackNativeRecord(&ReleaseAsyncOperation, operation);
    return managed;
}

int Application_get_loadedLevel()
{
    return GetLoadedLevel();
}

MonoString* Application_get_loadedLevelName()
{
    BuildSettings* build = GetBuildSettingsPtr();
    // Returns an empty name when no build settings exist.
    return MonoStringFromStdString(build ? build->GetLevelName(GetLoadedLevel()) : std::string());
}

// The level file of an index (by name when the index is -1), or an empty path after the report.
std::string ResolveLevelPath(const std::string& name, int& index)
{
    BuildSettings* build = GetBuildSettingsPtr();
    // Index -1 means the level is looked up by name, and the resolved index is written back
    // through the reference. For example, a name found at build index 3 sets index to 3.
    if (build && index == -1)
        index = build->GetLevelIndex(name);
    std::string path = build ? build->GetLevelPathName(index) : std::string();
    // A missing build, an empty path or an unavailable file all end in one error report and an
    // empty result.
    if (path.empty() || !IsLevelFileAvailable(path))
    {
        ErrorString(DescribeUnavailableLevel(name, index, path));
        return std::string();
    }
    return path;
}

// Queues the level on the background loader; the managed AsyncOperation owns one reference to it.
MonoObject* Application_LoadLevelAsync(MonoString* name, int index, bool additive, bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation = nullptr;
    {
        // levelPath is scoped to this block, so it is destroyed before the managed object is made.
        std::string levelPath = ResolveLevelPath(MonoStringToStdString(name), index);
        if (levelPath.empty())
            return nullptr;
        // The shared-assets file name uses the resolved index, so index 3 gives
        // "sharedassets3.assets". The additive flag picks between the two load modes.
        operation = PreloadLevelOperation::LoadLevel(levelPath, Format("sharedassets%d.assets", index), index,
                                                     additive ? PreloadLevelOperation::kLoadAdditiveLevel
                                                              : PreloadLevelOperation::kLoadLevel,
                                                     mustCompleteNextFrame);
    }
    // A null operation or a missing managed class gives the script null.
    return CreateManagedAsyncOperation(operation);
}

bool Application_get_isLoadingLevel()
{
    // True while a load is running or still waiting in the preload manager's queue.
    return GetPreloadManager().IsLoadingOrQueued();
}

int Application_get_levelCount()
{
    BuildSettings* build = GetBuildSettingsPtr();
    // Returns zero without build settings, which also puts every level index out of range for the
    // streaming calls below.
    return build ? build->GetLevelCount() : 0;
}
// Written at the end of the frame into the documents folder; names that would leave it are reported.
void Application_CaptureScreenshot(MonoString* fileName)
{
    QueueScreenshot(MonoStringToStdString(fileName));
}

void Application_Quit()
{
    // Both quit calls do nothing when there is no input manager.
    if (InputManager* input = GetInputManagerPtr())
        input->QuitApplication();
}

void Application_CancelQuit()
{
    if (InputManager* input = GetInputManagerPtr())
        input->CancelQuitApplication();
}

// Levels are never streamed on this platform: every built level is there.
float Application_GetStreamProgressForLevelByName(MonoString*)
{
    return 1.0F;
}

float Application_GetStreamProgressForLevel(int level)
{
    // Example: with 5 levels, level 4 reports 1, while level 5 or -1 reports 0.
    return level >= 0 && level < Application_get_levelCount() ? 1.0F : 0.0F;
}

int Application_get_streamedBytes()
{
    // Nothing is streamed, so no bytes are counted.
    return 0;
}

bool Application_CanStreamedLevelBeLoadedByName(MonoString* name)
{
    // The levels the engine knows: the build's, and streamed ones published under "BuildPlayer-<name>".
    std::string level = MonoStringToStdString(name);
    BuildSettings* build = GetBuildSettingsPtr();
    // A known build index or a published BuildPlayer level is enough; with no build settings, only
    // the second test can succeed.
    return (build && build->GetLevelIndex(level) != -1) || IsBuildPlayerLevelPresent(level);
}

bool Application_CanStreamedLevelBeLoaded(int level)
{
    // Applies the same range test as GetStreamProgressForLevel, returned as a bool.
    return level >= 0 && level < Application_get_levelCount();
}

bool Application_get_isPlaying()
{
    // This and the next two getters are fixed answers for a player build: always playing, never
    // the editor, never a web player.
    return true;
}

bool Application_get_isEditor()
{
    return false;
}

bool Application_get_isWebPlayer()
{
    return false;
}

int Application_get_platform()
{
    return 8;
}

bool Application_get_runInBackground()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // False when no player settings exist.
    return settings && settings->GetRunInBackground();
}

// Turning it on resumes a paused player.
void Application_set_runInBackground(bool run)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // An unchanged value returns early, so setting true while it is already true does not resume a
    // paused player.
    if (!settings || settings->GetRunInBackground() == run)
        return;
    settings->SetRunInBackground(run);
    if (run)
        SetPlayerPause(kPlayerRunning);
}

void Application_DontDestroyOnLoad(MonoObject* target)
{
    // Only a wrapper that converts to an Object is marked to survive level loads; anything else is
    // ignored.
    if (Object* object = WrapperToObjectOrNull<Object>(target))
        DontDestroyOnLoad(object);
}

MonoString* Application_get_dataPath()
{
    return MonoStringFromStdString(AppPaths::GetBundlePath() + "/Data");
}

bool CreateDirectoryWithParents(const std::string& folder)
{
    std::error_code error;
    // The error_code overload reports failure instead of throwing. An existing directory is not an
    // error, and IsDirectory confirms the path is a folder.
    std::filesystem::create_directories(folder, error);
    return !error && IsDirectory(folder);
}

// The folder when it exists or can be made (with missing parents); otherwise the empty string.
MonoString* ExistingFolderOrEmpty(const std::string& folder)
{
    // An empty input comes back empty, with no attempt to create anything.
    bool usable = !folder.empty() && (IsDirectory(folder) || CreateDirectoryWithParents(folder));
    return MonoStringFromStdString(usable ? folder : std::string());
}

MonoString* Application_get_persistentDataPath()
{
    // Both path getters create their folder on first use when it is missing.
    return ExistingFolderOrEmpty(GetDocumentsPath());
}

MonoString* Application_get_temporaryCachePath()
{
    return ExistingFolderOrEmpty(GetCachesPath());
}

MonoString* Application_get_srcValue()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // The web-host values come from player settings and are empty when there are none.
    return MonoStringFromStdString(settings ? settings->GetSrcValue() : std::string());
}

MonoString* Application_get_absoluteURL()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return MonoStringFromStdString(settings ? settings->GetAbsoluteURL() : std::string());
}

// There is no hosting page: the call is only logged.
void Application_Internal_ExternalCall(MonoString* script)
{
    LogString(Format("External Call: %s", MonoStringToStdString(script).c_str()));
}

MonoString* Application_get_oxbelVersion()
{
    return MonoStringFromUTF8(kEngineVersion);
}

int Application_GetBuildOxbelVersion()
{
    BuildSettings* build = GetBuildSettingsPtr();
    // Returns the packed version as an int, or zero without build settings.
    return build ? static_cast<int>(build->GetPackedVersion()) : 0;
}

int Application_GetNumericOxbelVersion(MonoString* version)
{
    // Converts a script-supplied version string with VersionStringToNumber, narrowed to int.
    return static_cast<int>(VersionStringToNumber(MonoStringToStdString(version)));
}

bool Application_get_webSecurityEnabled()
{
    // Web security is reported off, and the host URL is empty.
    return false;
}

MonoString* Application_get_webSecurityHostUrl()
{
    return MonoStringFromUTF8("");
}

void Application_OpenURL(MonoString* url)
{
    OpenURL(MonoStringToStdString(url));
}

// A test hook that ends the process: honoured only when the player runs with OXBEL_ALLOW_SCRIPT_CRASH=1, so no
// script can kill a normal run. 0 dereferences null, 1 reports a fatal error, 2 aborts; other modes do nothing.
void Application_CommitSuicide(int mode)
{
    const char* allowed = getenv("OXBEL_ALLOW_SCRIPT_CRASH");
    // getenv gives null when the variable is unset, and any value other than exactly "1" is
    // refused.
    if (!allowed || strcmp(allowed, "1") != 0)
    {
        ErrorString("Application.CommitSuicide is refused: the player allows it only with OXBEL_ALLOW_SCRIPT_CRASH=1");
        return;
    }
    if (mode == 0)
    {
        PrintConsole("Committing suicide -- Intentionally Dereferencing NULL pointer\n");
        // Mode 0 prints to the console and raises SIGSEGV in this process.
        raise(SIGSEGV);
    }
    else if (mode == 1)
        FatalErrorString("Intentionally caused fatal error");
    else if (mode == 2)
        abort();
}

int Application_get_targetFrameRate()
{
    return GetTargetFrameRate();
}

void Application_set_targetFrameRate(int frameRate)
{
    SetTargetFrameRate(frameRate);
}

int Application_get_systemLanguage()
{
    return 40;
}

// Every report goes to the script's log callback. A report from a thread the runtime does not know attaches
// that thread first (calling into the runtime from an unattached thread crashes it); reports made by the
// callback itself are not handed back to it.
void CallScriptLogCallback(const std::string& message, const std::string& stackTrace, int logType)
{
    // The flag is thread_local, so the re-entry guard works per thread. A report made from inside
    // the callback on one thread is dropped, while another thread's report still goes through.
    static thread_local bool inCallback = false;
    MonoManager* manager = GetMonoManagerPtr();
    MonoMethod* method = manager ? manager->GetCommonMethod(kCommonCallLogCallback) : nullptr;
    // With no manager or no registered method, nothing is sent.
    if (!method || inCallback)
        return;
    inCallback = true;
    AttachCurrentThreadToMono();
    // The log type is copied into a local so its address can go in the argument array. The array
    // passes message, stack trace and type, in that order.
    int type = logType;
    void* arguments[] = {MonoStringFromStdString(message), MonoStringFromStdString(stackTrace), &type};
    CallStaticMonoMethod(method, arguments);
    // The guard is cleared after the call, so later reports on this thread are delivered again.
    inCallback = false;
}

void Application_SetLogCallbackDefined(bool defined, bool threaded)
{
    // Defining the callback installs CallScriptLogCallback and undefining it passes null; threaded
    // is handed to SetLogCallback as is.
    SetLogCallback(defined ? &CallScriptLogCallback : nullptr, threaded);
}

int Application_get_backgroundLoadingPriority()
{
    // The background loading priority is the preload manager's thread priority, read and written
    // directly.
    return GetPreloadManager().GetThreadPriority();
}

void Application_set_backgroundLoadingPriority(int priority)
{
    GetPreloadManager().SetThreadPriority(priority);
}

// Runs on the finalizer thread: the reference is dropped on the main thread.
void AsyncOperation_InternalDestroy(MonoObject* self)
{
    void* operation = NativeRecordField(self);
    // Follows the same pattern as the curve cleanup: only an operation that is still tracked has
    // its reference dropped, so a reference already released is not released twice.
    if (operation && UntrackNativeRecord(operation))
        ReleaseNativeRecordOnMainThread(&ReleaseAsyncOperation, operation);
}

// Level 0 logs, 1 warns, anything else is a script error; reported against the context object.
void Debug_Internal_Log(int level, MonoString* message, MonoObject* context)
{
    // Example: level 2 or -1 becomes a script error. Every mode also carries kLogModeFromScript.
    int mode = level == 0 ? kLogModeScriptLog : level == 1 ? kLogModeScriptWarning : kLogModeScriptError;
    ReportLogMessageString(MonoStringToStdString(message), 0, "Runtime/Export/Generated/BaseClass", 2505,
                           mode | kLogModeFromScript, WrapperToInstanceID(context));
}

float Time_get_time()
{
    // The time manager's current time is narrowed to float for scripts.
    return static_cast<float>(GetTimeManager().GetCurTime());
}

float Time_get_deltaTime()
{
    return GetTimeManager().GetDeltaTime();
}

float Time_get_timeScale()
{
    return GetTimeManager().GetTimeScale();
}

// Scales of 100 and above (and NaN) are refused; the scale stays.
void Time_set_timeScale(float scale)
{
    // Example: 99.9 is applied, while 100 is refused and the scale stays as it was.
    if (scale < 100.0F)
        GetTimeManager().SetTimeScale(scale);
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0.01 and 100.");
}

float Time_get_realtimeSinceStartup()
{
    // Also narrowed to float from the time manager's value.
    return static_cast<float>(GetTimeManager().GetRealtimeSinceStartup());
}

// Names must match the managed methods exactly, and the 39 entries here are the count given in
// kApplicationInternalCalls.
const InternalCallEntry kApplicationEntries[] = {
    {"OxbelEngine.Application::Quit", OXBEL_INTERNAL_CALL(Application_Quit)},
    {"OxbelEngine.Application::CancelQuit", OXBEL_INTERNAL_CALL(Application_CancelQuit)},
    {"OxbelEngine.Application::get_loadedLevel", OXBEL_INTERNAL_CALL(Application_get_loadedLevel)},
    {"OxbelEngine.Application::get_loadedLevelName", OXBEL_INTERNAL_CALL(Application_get_loadedLevelName)},
    {"OxbelEngine.Application::LoadLevelAsync", OXBEL_INTERNAL_CALL(Application_LoadLevelAsync)},
    {"OxbelEngine.Application::get_isLoadingLevel", OXBEL_INTERNAL_CALL(Application_get_isLoadingLevel)},
    {"OxbelEngine.Application::get_levelCount", OXBEL_INTERNAL_CALL(Application_get_levelCount)},
    {"OxbelEngine.Application::GetStreamProgressForLevelByName",
     OXBEL_INTERNAL_CALL(Application_GetStreamProgressForLevelByName)},
    {"OxbelEngine.Application::GetStreamProgressForLevel", OXBEL_INTERNAL_CALL(Application_GetStreamProgressForLevel)},
    {"OxbelEngine.Application::get_streamedBytes", OXBEL_INTERNAL_CALL(Application_get_streamedBytes)},
    {"OxbelEngine.Application::CanStreamedLevelBeLoadedByName",
     OXBEL_INTERNAL_CALL(Application_CanStreamedLevelBeLoadedByName)},
    {"OxbelEngine.Application::CanStreamedLevelBeLoaded", OXBEL_INTERNAL_CALL(Application_CanStreamedLevelBeLoaded)},
    {"OxbelEngine.Application::get_isPlaying", OXBEL_INTERNAL_CALL(Application_get_isPlaying)},
    {"OxbelEngine.Application::get_isEditor", OXBEL_INTERNAL_CALL(Application_get_isEditor)},
    {"OxbelEngine.Application::get_isWebPlayer", OXBEL_INTERNAL_CALL(Application_get_isWebPlayer)},
    {"OxbelEngine.Application::get_platform", OXBEL_INTERNAL_CALL(Application_get_platform)},
    {"OxbelEngine.Application::CaptureScreenshot", OXBEL_INTERNAL_CALL(Application_CaptureScreenshot)},
    {"OxbelEngine.Application::get_runInBackground", OXBEL_INTERNAL_CALL(Application_get_runInBackground)},
    {"OxbelEngine.Application::set_runInBackground", OXBEL_INTERNAL_CALL(Application_set_runInBackground)},
    {"OxbelEngine.Application::DontDestroyOnLoad", OXBEL_INTERNAL_CALL(Application_DontDestroyOnLoad)},
    {"OxbelEngine.Application::get_dataPath", OXBEL_INTERNAL_CALL(Application_get_dataPath)},
    {"OxbelEngine.Application::get_persistentDataPath", OXBEL_INTERNAL_CALL(Application_get_persistentDataPath)},
    {"OxbelEngine.Application::get_temporaryCachePath", OXBEL_INTERNAL_CALL(Application_get_temporaryCachePath)},
    {"OxbelEngine.Application::get_srcValue", OXBEL_INTERNAL_CALL(Application_get_srcValue)},
    {"OxbelEngine.Application::get_absoluteURL", OXBEL_INTERNAL_CALL(Application_get_absoluteURL)},
    {"OxbelEngine.Application::Internal_ExternalCall", OXBEL_INTERNAL_CALL(Application_Internal_ExternalCall)},
    {"OxbelEngine.Application::get_oxbelVersion", OXBEL_INTERNAL_CALL(Application_get_oxbelVersion)},
    {"OxbelEngine.Application::GetBuildOxbelVersion", OXBEL_INTERNAL_CALL(Application_GetBuildOxbelVersion)},
    {"OxbelEngine.Application::GetNumericOxbelVersion", OXBEL_INTERNAL_CALL(Application_GetNumericOxbelVersion)},
    {"OxbelEngine.Application::get_webSecurityEnabled", OXBEL_INTERNAL_CALL(Application_get_webSecurityEnabled)},
    {"OxbelEngine.Application::get_webSecurityHostUrl", OXBEL_INTERNAL_CALL(Application_get_webSecurityHostUrl)},
    {"OxbelEngine.Application::OpenURL", OXBEL_INTERNAL_CALL(Application_OpenURL)},
    {"OxbelEngine.Application::CommitSuicide", OXBEL_INTERNAL_CALL(Application_CommitSuicide)},
    {"OxbelEngine.Application::get_targetFrameRate", OXBEL_INTERNAL_CALL(Application_get_targetFrameRate)},
    {"OxbelEngine.Application::set_targetFrameRate", OXBEL_INTERNAL_CALL(Application_set_targetFrameRate)},
    {"OxbelEngine.Application::get_systemLanguage", OXBEL_INTERNAL_CALL(Application_get_systemLanguage)},
    {"OxbelEngine.Application::SetLogCallbackDefined", OXBEL_INTERNAL_CALL(Application_SetLogCallbackDefined)},
    {"OxbelEngine.Application::get_backgroundLoadingPriority",
     OXBEL_INTERNAL_CALL(Application_get_backgroundLoadingPriority)},
    {"OxbelEngine.Application::set_backgroundLoadingPriority",
     OXBEL_INTERNAL_CALL(Application_set_backgroundLoadingPriority)},
};
const InternalCallEntry kAsyncOperationEntries[] = {
    {"OxbelEngine.AsyncOperation::InternalDestroy", OXBEL_INTERNAL_CALL(AsyncOperation_InternalDestroy)},
};
const InternalCallEntry kCoroutineEntries[] = {
    {"OxbelEngine.Coroutine::ReleaseCoroutine", OXBEL_INTERNAL_CALL(Coroutine_ReleaseCoroutine)},
};
const InternalCallEntry kDebugEntries[] = {
    {"OxbelEngine.Debug::Internal_Log", OXBEL_INTERNAL_CALL(Debug_Internal_Log)},
};
const InternalCallEntry kTimeEntries[] = {
    {"OxbelEngine.Time::get_time", OXBEL_INTERNAL_CALL(Time_get_time)},
    {"OxbelEngine.Time::get_deltaTime", OXBEL_INTERNAL_CALL(Time_get_deltaTime)},
    {"OxbelEngine.Time::get_timeScale", OXBEL_INTERNAL_CALL(Time_get_timeScale)},
    {"OxbelEngine.Time::set_timeScale", OXBEL_INTERNAL_CALL(Time_set_timeScale)},
    {"OxbelEngine.Time::get_realtimeSinceStartup", OXBEL_INTERNAL_CALL(Time_get_realtimeSinceStartup)},
};
} // namespace

// Each count equals its table's length, so a changed table needs its count changed too.
extern const InternalCallClass kApplicationInternalCalls = {"Application", kApplicationEntries, 39};
extern const InternalCallClass kAsyncOperationInternalCalls = {"AsyncOperation", kAsyncOperationEntries, 1};
extern const InternalCallClass kCoroutineInternalCalls = {"Coroutine", kCoroutineEntries, 1};
extern const InternalCallClass kDebugInternalCalls = {"Debug", kDebugEntries, 1};
extern const InternalCallClass kTimeInternalCalls = {"Time", kTimeEntries, 5};
