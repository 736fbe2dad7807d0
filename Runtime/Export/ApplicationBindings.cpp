// Internal calls of application services: application, loading, coroutines, logging, input, preferences, random numbers, resources and time.
// A binding whose engine side is not built yet raises OxbelException naming the call, so a script learns at
// once which call is missing; replace its stub with the implementation and keep the table entry in place.
#define OXBEL_LOG_FILE "Runtime/Export/ApplicationBindings"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/ScriptComponentBindings.h"
#include "Runtime/Export/UnavailableInternalCall.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Runtime/Mono/WrapperConversion.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
void ReleaseAsyncOperation(void* operation)
{
    static_cast<AsyncOperation*>(operation)->Release();
}

// A managed AsyncOperation holding the operation's reference; null for none.
MonoObject* CreateManagedAsyncOperation(AsyncOperation* operation)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager ? manager->GetCommonClass(kCommonAsyncOperation) : nullptr;
    if (!operation || !klass)
    {
        if (operation)
            operation->Release();
        return nullptr;
    }
    MonoObject* managed = mono_object_new(mono_domain_get(), klass);
    NativeRecordField(managed) = operation;
    TrackNativeRecord(&ReleaseAsyncOperation, operation);
    return managed;
}

OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_Quit, "OxbelEngine.Application::Quit")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_CancelQuit, "OxbelEngine.Application::CancelQuit")
int Application_get_loadedLevel()
{
    return GetLoadedLevel();
}

MonoString* Application_get_loadedLevelName()
{
    BuildSettings* build = GetBuildSettingsPtr();
    return MonoStringFromStdString(build ? build->GetLevelName(GetLoadedLevel()) : std::string());
}

// The level file of an index (by name when the index is -1), or an empty path after the report.
std::string ResolveLevelPath(const std::string& name, int& index)
{
    BuildSettings* build = GetBuildSettingsPtr();
    if (build && index == -1)
        index = build->GetLevelIndex(name);
    std::string path = build ? build->GetLevelPathName(index) : std::string();
    if (path.empty() || !IsRegularFile(JoinPath(GetBasePath(), path)))
    {
        ErrorString(Format("Level '%s' (%d) couldn't be loaded because it has not been added to the build "
                           "settings.\nTo add a level to the build settings use the menu File->Build Settings...",
                           name.c_str(), index));
        return std::string();
    }
    return path;
}

// Queues the level on the background loader; the managed AsyncOperation owns one reference to it.
MonoObject* Application_LoadLevelAsync(MonoString* name, int index, bool additive, bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation = nullptr;
    {
        std::string levelPath = ResolveLevelPath(MonoStringToStdString(name), index);
        if (levelPath.empty())
            return nullptr;
        operation = PreloadLevelOperation::LoadLevel(
            levelPath, Format("sharedassets%d.assets", index),
            index, additive ? PreloadLevelOperation::kLoadAdditiveLevel : PreloadLevelOperation::kLoadLevel,
            mustCompleteNextFrame);
    }
    return CreateManagedAsyncOperation(operation);
}

bool Application_get_isLoadingLevel()
{
    return GetPreloadManager().IsLoadingOrQueued();
}

int Application_get_levelCount()
{
    BuildSettings* build = GetBuildSettingsPtr();
    return build ? build->GetLevelCount() : 0;
}
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_GetStreamProgressForLevelByName, "OxbelEngine.Application::GetStreamProgressForLevelByName")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_GetStreamProgressForLevel, "OxbelEngine.Application::GetStreamProgressForLevel")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_streamedBytes, "OxbelEngine.Application::get_streamedBytes")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_CanStreamedLevelBeLoadedByName, "OxbelEngine.Application::CanStreamedLevelBeLoadedByName")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_CanStreamedLevelBeLoaded, "OxbelEngine.Application::CanStreamedLevelBeLoaded")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_isPlaying, "OxbelEngine.Application::get_isPlaying")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_isEditor, "OxbelEngine.Application::get_isEditor")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_isWebPlayer, "OxbelEngine.Application::get_isWebPlayer")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_platform, "OxbelEngine.Application::get_platform")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_CaptureScreenshot, "OxbelEngine.Application::CaptureScreenshot")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_runInBackground, "OxbelEngine.Application::get_runInBackground")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_set_runInBackground, "OxbelEngine.Application::set_runInBackground")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_DontDestroyOnLoad, "OxbelEngine.Application::DontDestroyOnLoad")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_dataPath, "OxbelEngine.Application::get_dataPath")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_persistentDataPath, "OxbelEngine.Application::get_persistentDataPath")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_temporaryCachePath, "OxbelEngine.Application::get_temporaryCachePath")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_srcValue, "OxbelEngine.Application::get_srcValue")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_absoluteURL, "OxbelEngine.Application::get_absoluteURL")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_Internal_ExternalCall, "OxbelEngine.Application::Internal_ExternalCall")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_oxbelVersion, "OxbelEngine.Application::get_oxbelVersion")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_GetBuildOxbelVersion, "OxbelEngine.Application::GetBuildOxbelVersion")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_GetNumericOxbelVersion, "OxbelEngine.Application::GetNumericOxbelVersion")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_webSecurityEnabled, "OxbelEngine.Application::get_webSecurityEnabled")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_webSecurityHostUrl, "OxbelEngine.Application::get_webSecurityHostUrl")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_OpenURL, "OxbelEngine.Application::OpenURL")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_CommitSuicide, "OxbelEngine.Application::CommitSuicide")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_targetFrameRate, "OxbelEngine.Application::get_targetFrameRate")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_set_targetFrameRate, "OxbelEngine.Application::set_targetFrameRate")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_systemLanguage, "OxbelEngine.Application::get_systemLanguage")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_SetLogCallbackDefined, "OxbelEngine.Application::SetLogCallbackDefined")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_get_backgroundLoadingPriority, "OxbelEngine.Application::get_backgroundLoadingPriority")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Application_set_backgroundLoadingPriority, "OxbelEngine.Application::set_backgroundLoadingPriority")

// Runs on the finalizer thread: the reference is dropped on the main thread.
void AsyncOperation_InternalDestroy(MonoObject* self)
{
    void* operation = NativeRecordField(self);
    if (operation && UntrackNativeRecord(operation))
        ReleaseNativeRecordOnMainThread(&ReleaseAsyncOperation, operation);
}

// Level 0 logs, 1 warns, anything else is a script error; reported against the context object.
void Debug_Internal_Log(int level, MonoString* message, MonoObject* context)
{
    int mode = level == 0 ? kLogModeScriptLog : level == 1 ? kLogModeScriptWarning : kLogModeScriptError;
    ReportLogMessageString(MonoStringToStdString(message), 0, "Runtime/Export/Generated/BaseClass", 2505,
                           mode | kLogModeFromScript, WrapperToInstanceID(context));
}

OXBEL_UNAVAILABLE_INTERNAL_CALL(Input_GetButton, "OxbelEngine.Input::GetButton")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Input_GetMouseButton, "OxbelEngine.Input::GetMouseButton")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Input_GetMouseButtonDown, "OxbelEngine.Input::GetMouseButtonDown")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Input_GetMouseButtonUp, "OxbelEngine.Input::GetMouseButtonUp")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Input_get_mousePosition, "OxbelEngine.Input::get_mousePosition")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Input_get_inputString, "OxbelEngine.Input::get_inputString")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Input_GetTouch, "OxbelEngine.Input::GetTouch")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Input_get_touchCount, "OxbelEngine.Input::get_touchCount")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Input_get_deviceOrientation, "OxbelEngine.Input::get_deviceOrientation")

OXBEL_UNAVAILABLE_INTERNAL_CALL(PlayerPrefs_TrySetInt, "OxbelEngine.PlayerPrefs::TrySetInt")
OXBEL_UNAVAILABLE_INTERNAL_CALL(PlayerPrefs_TrySetSetString, "OxbelEngine.PlayerPrefs::TrySetSetString")
OXBEL_UNAVAILABLE_INTERNAL_CALL(PlayerPrefs_GetInt, "OxbelEngine.PlayerPrefs::GetInt")
OXBEL_UNAVAILABLE_INTERNAL_CALL(PlayerPrefs_GetString, "OxbelEngine.PlayerPrefs::GetString")
OXBEL_UNAVAILABLE_INTERNAL_CALL(PlayerPrefs_HasKey, "OxbelEngine.PlayerPrefs::HasKey")

OXBEL_UNAVAILABLE_INTERNAL_CALL(Random_Range, "OxbelEngine.Random::Range")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Random_RandomRangeInt, "OxbelEngine.Random::RandomRangeInt")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Random_get_insideUnitSphere, "OxbelEngine.Random::get_insideUnitSphere")

OXBEL_UNAVAILABLE_INTERNAL_CALL(Resources_Load, "OxbelEngine.Resources::Load")

float Time_get_time()
{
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
    if (scale < 100.0F)
        GetTimeManager().SetTimeScale(scale);
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0.01 and 100.");
}

float Time_get_realtimeSinceStartup()
{
    return static_cast<float>(GetTimeManager().GetRealtimeSinceStartup());
}

const InternalCallEntry kApplicationEntries[] = {
    {"OxbelEngine.Application::Quit", OXBEL_INTERNAL_CALL(Application_Quit)},
    {"OxbelEngine.Application::CancelQuit", OXBEL_INTERNAL_CALL(Application_CancelQuit)},
    {"OxbelEngine.Application::get_loadedLevel", OXBEL_INTERNAL_CALL(Application_get_loadedLevel)},
    {"OxbelEngine.Application::get_loadedLevelName", OXBEL_INTERNAL_CALL(Application_get_loadedLevelName)},
    {"OxbelEngine.Application::LoadLevelAsync", OXBEL_INTERNAL_CALL(Application_LoadLevelAsync)},
    {"OxbelEngine.Application::get_isLoadingLevel", OXBEL_INTERNAL_CALL(Application_get_isLoadingLevel)},
    {"OxbelEngine.Application::get_levelCount", OXBEL_INTERNAL_CALL(Application_get_levelCount)},
    {"OxbelEngine.Application::GetStreamProgressForLevelByName", OXBEL_INTERNAL_CALL(Application_GetStreamProgressForLevelByName)},
    {"OxbelEngine.Application::GetStreamProgressForLevel", OXBEL_INTERNAL_CALL(Application_GetStreamProgressForLevel)},
    {"OxbelEngine.Application::get_streamedBytes", OXBEL_INTERNAL_CALL(Application_get_streamedBytes)},
    {"OxbelEngine.Application::CanStreamedLevelBeLoadedByName", OXBEL_INTERNAL_CALL(Application_CanStreamedLevelBeLoadedByName)},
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
    {"OxbelEngine.Application::get_backgroundLoadingPriority", OXBEL_INTERNAL_CALL(Application_get_backgroundLoadingPriority)},
    {"OxbelEngine.Application::set_backgroundLoadingPriority", OXBEL_INTERNAL_CALL(Application_set_backgroundLoadingPriority)},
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
const InternalCallEntry kInputEntries[] = {
    {"OxbelEngine.Input::GetButton", OXBEL_INTERNAL_CALL(Input_GetButton)},
    {"OxbelEngine.Input::GetMouseButton", OXBEL_INTERNAL_CALL(Input_GetMouseButton)},
    {"OxbelEngine.Input::GetMouseButtonDown", OXBEL_INTERNAL_CALL(Input_GetMouseButtonDown)},
    {"OxbelEngine.Input::GetMouseButtonUp", OXBEL_INTERNAL_CALL(Input_GetMouseButtonUp)},
    {"OxbelEngine.Input::get_mousePosition", OXBEL_INTERNAL_CALL(Input_get_mousePosition)},
    {"OxbelEngine.Input::get_inputString", OXBEL_INTERNAL_CALL(Input_get_inputString)},
    {"OxbelEngine.Input::GetTouch", OXBEL_INTERNAL_CALL(Input_GetTouch)},
    {"OxbelEngine.Input::get_touchCount", OXBEL_INTERNAL_CALL(Input_get_touchCount)},
    {"OxbelEngine.Input::get_deviceOrientation", OXBEL_INTERNAL_CALL(Input_get_deviceOrientation)},
};
const InternalCallEntry kPlayerPrefsEntries[] = {
    {"OxbelEngine.PlayerPrefs::TrySetInt", OXBEL_INTERNAL_CALL(PlayerPrefs_TrySetInt)},
    {"OxbelEngine.PlayerPrefs::TrySetSetString", OXBEL_INTERNAL_CALL(PlayerPrefs_TrySetSetString)},
    {"OxbelEngine.PlayerPrefs::GetInt", OXBEL_INTERNAL_CALL(PlayerPrefs_GetInt)},
    {"OxbelEngine.PlayerPrefs::GetString", OXBEL_INTERNAL_CALL(PlayerPrefs_GetString)},
    {"OxbelEngine.PlayerPrefs::HasKey", OXBEL_INTERNAL_CALL(PlayerPrefs_HasKey)},
};
const InternalCallEntry kRandomEntries[] = {
    {"OxbelEngine.Random::Range", OXBEL_INTERNAL_CALL(Random_Range)},
    {"OxbelEngine.Random::RandomRangeInt", OXBEL_INTERNAL_CALL(Random_RandomRangeInt)},
    {"OxbelEngine.Random::get_insideUnitSphere", OXBEL_INTERNAL_CALL(Random_get_insideUnitSphere)},
};
const InternalCallEntry kResourcesEntries[] = {
    {"OxbelEngine.Resources::FindObjectsOfTypeAll", OXBEL_INTERNAL_CALL(Resources_FindObjectsOfTypeAll)},
    {"OxbelEngine.Resources::Load", OXBEL_INTERNAL_CALL(Resources_Load)},
};
const InternalCallEntry kTimeEntries[] = {
    {"OxbelEngine.Time::get_time", OXBEL_INTERNAL_CALL(Time_get_time)},
    {"OxbelEngine.Time::get_deltaTime", OXBEL_INTERNAL_CALL(Time_get_deltaTime)},
    {"OxbelEngine.Time::get_timeScale", OXBEL_INTERNAL_CALL(Time_get_timeScale)},
    {"OxbelEngine.Time::set_timeScale", OXBEL_INTERNAL_CALL(Time_set_timeScale)},
    {"OxbelEngine.Time::get_realtimeSinceStartup", OXBEL_INTERNAL_CALL(Time_get_realtimeSinceStartup)},
};
} // namespace

extern const InternalCallClass kApplicationInternalCalls = {"Application", kApplicationEntries, 39};
extern const InternalCallClass kAsyncOperationInternalCalls = {"AsyncOperation", kAsyncOperationEntries, 1};
extern const InternalCallClass kCoroutineInternalCalls = {"Coroutine", kCoroutineEntries, 1};
extern const InternalCallClass kDebugInternalCalls = {"Debug", kDebugEntries, 1};
extern const InternalCallClass kInputInternalCalls = {"Input", kInputEntries, 9};
extern const InternalCallClass kPlayerPrefsInternalCalls = {"PlayerPrefs", kPlayerPrefsEntries, 5};
extern const InternalCallClass kRandomInternalCalls = {"Random", kRandomEntries, 3};
extern const InternalCallClass kResourcesInternalCalls = {"Resources", kResourcesEntries, 2};
extern const InternalCallClass kTimeInternalCalls = {"Time", kTimeEntries, 5};
