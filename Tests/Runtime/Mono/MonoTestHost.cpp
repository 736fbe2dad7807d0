/*
 * Boots the shared Mono runtime once for the whole test executable through a gtest global
 * environment, and offers lookups over the loaded test scripts. SetUp registers the engine
 * classes, starts Mono on the managed folder, and binds the native internal calls the scripts use.
 * It then creates the MonoManager, publishes it in the manager context and loads the named
 * assemblies, keeping the console text of all this. TearDown reverses these steps and shuts Mono
 * down last. The helpers read gManager, so they work only between SetUp and TearDown.
 */
#include "Tests/Runtime/Mono/MonoTestHost.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Runtime/Mono/WrapperConversion.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Written once in SetUp and read through GetMonoStartupConsole.
std::string gStartupConsole;
MonoManager* gManager = nullptr;

int ResolveInstanceID(MonoObject* target)
{
    // Turns the managed wrapper back into its native Object to read its instance ID.
    return WrapperToObject<Object>(target)->GetInstanceID();
}

int Nop(int value)
{
    return value;
}

void CountRelease(void* record)
{
    // The record is taken to be an int counter, so each release adds one to it.
    ++*static_cast<int*>(record);
}

// The native side of a finalizer: the record may only be released on the main thread.
void ReleaseRecord(void* record)
{
    // On the main thread this counts at once; from other threads the release is queued until the
    // main thread processes it.
    ReleaseNativeRecordOnMainThread(&CountRelease, record);
}

class MonoTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The class registry must exist before Produce can create the MonoManager below.
        RegisterAllClasses();
        InitializeClassRegistry();
        SetBasePath(GetMonoTestDataFolder());

        // Everything printed from here to the end of SetUp becomes the start-up console text.
        LogCapture capture;
        RegisterMonoModules();
        // A failed ASSERT returns from SetUp, so nothing below runs against a runtime that did not
        // start.
        ASSERT_TRUE(InitializeMono({GetMonoTestManagedFolder()}, GetMonoTestManagedFolder()));
        // Internal calls are bound by managed class and method name. They are added before the
        // assemblies are loaded below.
        mono_add_internal_call("InternalCallProbe::ResolveInstanceID",
                               reinterpret_cast<const void*>(&ResolveInstanceID));
        mono_add_internal_call("InternalCallProbe::Nop", reinterpret_cast<const void*>(&Nop));
        mono_add_internal_call("FinalizedRecordOwner::ReleaseRecord", reinterpret_cast<const void*>(&ReleaseRecord));

        gManager = static_cast<MonoManager*>(Produce(ClassID(MonoManager), 0, nullptr, kCreateObjectDefault));
        ASSERT_NE(gManager, nullptr);
        SetManagerPtrInContext(kMonoManagerSlot, gManager);
        // The order matters: GetTestScriptClass reads image 2, which is MonoTestScripts.dll.
        gManager->SetAssemblyNames({"OxbelEngine.dll", "NotLoadedInThePlayer.dll", "MonoTestScripts.dll"});
        gManager->DidLoad(kDidLoadCreated);
        gStartupConsole = capture.Console();
    }

    void TearDown() override
    {
        // The context slot is cleared before the manager is destroyed, so the context never holds
        // a freed manager.
        SetManagerPtrInContext(kMonoManagerSlot, nullptr);
        DestroySingleObject(gManager);
        gManager = nullptr;
        CleanupMono();
    }
};

// Adding the environment during static initialisation makes gtest run SetUp before the first test
// and TearDown after the last. gtest takes ownership of the object.
testing::Environment* const gEnvironment = testing::AddGlobalTestEnvironment(new MonoTestEnvironment);
} // namespace

const std::string& GetMonoTestDataFolder()
{
    // OXBEL_MONO_TEST_DATA comes from the build. The function-local static is built on first use.
    static const std::string folder = OXBEL_MONO_TEST_DATA;
    return folder;
}

const std::string& GetMonoTestManagedFolder()
{
    static const std::string folder = GetMonoTestDataFolder() + "/Managed";
    return folder;
}

const std::string& GetMonoStartupConsole()
{
    return gStartupConsole;
}

MonoManager& GetTestMonoManager()
{
    return *gManager;
}

MonoClass* GetTestScriptClass(const char* name)
{
    // Classes are looked up in the empty namespace of image 2, the test scripts.
    return mono_class_from_name(gManager->GetLoadedImage(2), "", name);
}

MonoMethod* GetTestScriptMethod(const char* className, const char* methodName, int parameterCount)
{
    MonoClass* klass = GetTestScriptClass(className);
    // A parameterCount of -1 takes the first method with that name, whatever its parameters.
    return klass ? mono_class_get_method_from_name(klass, methodName, parameterCount) : nullptr;
}

MonoObject* NewTestScriptObject(const char* className)
{
    MonoObject* object = mono_object_new(mono_domain_get(), GetTestScriptClass(className));
    mono_runtime_object_init(object);
    return object;
}

std::string GetManagedExceptionMessage(MonoException* exception)
{
    // Returns placeholder text for null, so callers can stream the result without checking.
    if (!exception)
        return "<no exception>";
    MonoClass* klass = mono_get_exception_class();
    // The property is found on the base exception class, so any exception object can be passed.
    MonoProperty* property = mono_class_get_property_from_name(klass, "Message");
    MonoObject* message = mono_property_get_value(property, exception, nullptr, nullptr);
    return MonoStringToStdString(reinterpret_cast<MonoString*>(message));
}
