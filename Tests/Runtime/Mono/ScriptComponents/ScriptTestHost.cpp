/*
 * Starts the scripting runtime once for the whole test executable and gives tests helpers to build
 * script components, call into them and drive the player frame by frame. ScriptTestEnvironment
 * registers the classes and boots Mono. It then installs the time, input and delayed call managers
 * with a fake clock, and loads the engine, any extra libraries and the test assembly through a
 * MonoManager kept in gManager. The free helpers all go through gManager, so they only work
 * between the environment's SetUp and TearDown. ScriptTest records each game object it makes by
 * instance ID and destroys the survivors after every test, then runs a frame.
 */
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"

#include <algorithm>

#include "Platform/SoundKit/SoundOutputChoice.h"
#include "Platform/SoundKit/SoundRecording.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/GUIIDList.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Another test executable may host its own test scripts over script assemblies of the game (loaded after the
// engine's, before the test scripts) by defining these; the libraries are separated by ",".
#ifndef OXBEL_SCRIPT_TEST_ASSEMBLY
#define OXBEL_SCRIPT_TEST_ASSEMBLY "ScriptComponentTestScripts.dll"
#endif
#ifndef OXBEL_SCRIPT_TEST_LIBRARIES
#define OXBEL_SCRIPT_TEST_LIBRARIES ""
#endif
const char kTestAssembly[] = OXBEL_SCRIPT_TEST_ASSEMBLY;
// The slot after the engine's is never loaded in the player.
const int kFirstLibraryIndex = 2;

// Slot 0 is the engine assembly and slot 1 a name never loaded, followed by each comma-separated
// library in order and the test assembly last. For example, 'A.dll,B.dll' gives engine, unloaded,
// A.dll, B.dll, test. An empty list adds nothing, and a trailing comma adds no empty name because
// the loop stops at the end.
std::vector<std::string> AssemblyNames()
{
    std::vector<std::string> names = {"OxbelEngine.dll", "NotLoadedInThePlayer.dll"};
    std::string libraries = OXBEL_SCRIPT_TEST_LIBRARIES;
    for (size_t start = 0; start < libraries.size();)
    {
        // find answers npos when no comma is left; min clamps it to the string's end so the last
        // name runs to the end.
        size_t end = std::min(libraries.find(',', start), libraries.size());
        names.push_back(libraries.substr(start, end - start));
        start = end + 1;
    }
    names.push_back(kTestAssembly);
    return names;
}

const std::vector<std::string> kAssemblyNames = AssemblyNames();
// The test assembly always takes the last slot, which is where MakeTestScript's library search
// stops.
const int kTestAssemblyIndex = static_cast<int>(kAssemblyNames.size()) - 1;
MonoManager* gManager = nullptr;
// Seconds on the fake clock; only RunFrame moves it.
double gNow = 0.0;

double FakeClock()
{
    return gNow;
}

class ScriptTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Classes are registered before anything is produced by class ID below.
        RegisterAllClasses();
        InitializeClassRegistry();
        RegisterDefaultTagsAndLayerMasks();
        std::string data = OXBEL_SCRIPT_TEST_DATA;
        SetBasePath(data);
        // Captures Mono's start-up output so a failed load can be shown in the assertion message
        // further down.
        LogCapture capture;
        RegisterMonoModules();
        ASSERT_TRUE(InitializeMono({data + "/Managed"}, data + "/Managed"));

        const struct
        {
            int slot;
            int classID;
        } kManagers[] = {{kTimeManagerSlot, ClassID(TimeManager)},
                         {kInputManagerSlot, ClassID(InputManager)},
                         {kDelayedCallManagerSlot, ClassID(DelayedCallManager)}};
        // Each manager is produced by class ID and placed in its context slot before the behaviour
        // managers and message handlers are initialized.
        for (const auto& manager : kManagers)
            SetManagerPtrInContext(
                manager.slot, static_cast<GameManager*>(Produce(manager.classID, 0, nullptr, kCreateObjectDefault)));
        GetTimeManager().SetClock(&FakeClock);
        // Tests step the clock by whole seconds; frames must not be clamped.
        GetTimeManager().SetMaximumDeltaTime(10.0F);
        InitializeBehaviourManagers();
        GameObject::InitializeMessageIdentifiers();
        MonoBehaviour::InitializeClass();
        Collider::InitializeClass();
        Rigidbody::InitializeClass();
        GameObject::InitializeMessageHandlers();

        gManager = static_cast<MonoManager*>(Produce(ClassID(MonoManager), 0, nullptr, kCreateObjectDefault));
        ASSERT_NE(gManager, nullptr);
        SetManagerPtrInContext(kMonoManagerSlot, gManager);
        gManager->SetAssemblyNames(kAssemblyNames);
        gManager->DidLoad(kDidLoadCreated);
        // A failing ASSERT here ends the set-up early; the captured console shows why the test
        // assembly did not load.
        ASSERT_NE(gManager->GetLoadedImage(kTestAssemblyIndex), nullptr) << capture.Console();
        RecreateGlobalGUIIDListObject();
        // One frame runs before any test does.
        PlayerLoop(true, false);
    }

    void TearDown() override
    {
        // Delayed calls are cleared and pending releases processed first, then script classes are
        // cleaned up, and only after that are the MonoManager and Mono itself torn down.
        GetDelayedCallManager().ClearAll();
        ProcessPendingNativeRecordReleases();
        MonoBehaviour::CleanupClass();
        SetManagerPtrInContext(kMonoManagerSlot, nullptr);
        DestroySingleObject(gManager);
        gManager = nullptr;
        CleanupMono();
    }
};

// Registered at namespace scope, so gtest runs SetUp once before the first test and TearDown after
// the last; gtest owns the environment from here on.
testing::Environment* const gEnvironment = testing::AddGlobalTestEnvironment(new ScriptTestEnvironment);
} // namespace

MonoClass* GetScriptTestClass(const char* className)
{
    // The empty namespace means test script classes live in the global namespace; the result is
    // null when the class is absent.
    return mono_class_from_name(gManager->GetLoadedImage(kTestAssemblyIndex), "", className);
}

MonoScript* MakeTestScript(const char* className)
{
    // One asset per class, as the data builder writes them.
    for (int instanceID : gManager->GetScriptInstanceIDs())
        if (MonoScript* script = DynamicCastByClassID<MonoScript>(InstanceIDToObject(instanceID)))
            if (script->GetScriptClassName() == className)
                return script;
    // The test scripts' class, else the first loaded script assembly's that has it.
    std::string assembly = kTestAssembly;
    // The loop only runs when the test assembly lacks the class, and it picks the first extra
    // library that has it. If none does, the script keeps the test assembly's name.
    for (int index = kFirstLibraryIndex; index < kTestAssemblyIndex && !GetScriptTestClass(className); ++index)
    {
        MonoImage* image = gManager->GetLoadedImage(index);
        if (image && mono_class_from_name(image, "", className))
        {
            assembly = kAssemblyNames[static_cast<size_t>(index)];
            break;
        }
    }
    // The script is registered with the manager before DidLoad, so the next request for the same
    // class finds it in the first loop.
    MonoScript* script = static_cast<MonoScript*>(Produce(ClassID(MonoScript), 0, nullptr, kCreateObjectDefault));
    script->SetClassName(className);
    script->SetAssemblyName(assembly);
    gManager->RegisterScript(script);
    script->DidLoad(kDidLoadCreated);
    return script;
}

std::string DrainScriptLog()
{
    // ScriptLog.Drain is a static, parameterless managed method; its string result is converted to
    // std::string.
    MonoMethod* drain = mono_class_get_method_from_name(GetScriptTestClass("ScriptLog"), "Drain", 0);
    return MonoStringToStdString(reinterpret_cast<MonoString*>(CallStaticMonoMethod(drain, nullptr)));
}

void RunFrame(float seconds)
{
    // The clock moves before the frame runs, so the frame sees the new time; the default step is
    // 0.02 s.
    gNow += seconds;
    PlayerLoop(true, false);
    // Pending native record releases run after every frame, so objects released by scripts are
    // gone when RunFrame returns.
    ProcessPendingNativeRecordReleases();
}

void CallScript(MonoBehaviour& behaviour, const char* methodName, MonoObject* argument)
{
    // ASSERT_NE only returns from this void helper: the call is skipped when there is no managed
    // instance, but the calling test goes on.
    ASSERT_NE(behaviour.GetInstance(), nullptr);
    CallMonoMethodByName(behaviour.GetInstance(), methodName, argument, &behaviour);
}

MonoObject* BoxInt(int value)
{
    // Boxes value as a managed Int32 in the current domain.
    return mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
}

MonoObject* ManagedString(const char* text)
{
    return reinterpret_cast<MonoObject*>(MonoStringFromUTF8(text));
}

// The recording output becomes the default before the manager is produced and loaded, so the
// manager's sound goes into memory.
AudioManager* StartRecordedAudio()
{
    SoundOutputChoice choice;
    choice.outputType = kSoundOutputRecording;
    choice.recording = std::make_shared<SoundRecording>();
    SetDefaultSoundOutput(choice);
    auto* audio = static_cast<AudioManager*>(Produce(ClassID(AudioManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kAudioManagerSlot, audio);
    audio->DidLoad(kDidLoadCreated);
    return audio;
}

void StopRecordedAudio(AudioManager* audio)
{
    // The slot is emptied before the manager is destroyed, and the default output is reset so
    // later audio managers do not record.
    SetManagerPtrInContext(kAudioManagerSlot, nullptr);
    DestroySingleObject(audio);
    SetDefaultSoundOutput(SoundOutputChoice());
}

void ScriptTest::SetUp()
{
    // Each test starts one frame on, with an empty script log.
    RunFrame();
    DrainScriptLog();
}

void ScriptTest::TearDown()
{
    // Objects the test already destroyed answer null here and are skipped.
    for (int instanceID : m_GameObjects)
        if (Object* gameObject = InstanceIDToObject(instanceID))
            DestroyObjectImmediate(gameObject, true);
    m_GameObjects.clear();
    // A frame after the destruction lets deferred work and releases run, and the drain drops what
    // that logged.
    RunFrame();
    DrainScriptLog();
}

GameObject& ScriptTest::MakeGameObject(const char* name)
{
    // Every game object gets a Transform, which Parent relies on.
    GameObject& gameObject = CreateGameObject(name, {"Transform"});
    m_GameObjects.push_back(gameObject.GetInstanceID());
    return gameObject;
}

MonoBehaviour* ScriptTest::AddScript(GameObject& gameObject, const char* className)
{
    std::string error;
    // A failed AddComponent leaves a null result and a reason in error; EXPECT lets the test go
    // on, so callers may get null.
    Component* component = AddComponent(gameObject, ClassID(MonoBehaviour), MakeTestScript(className), &error);
    EXPECT_NE(component, nullptr) << error;
    return static_cast<MonoBehaviour*>(component);
}

void ScriptTest::Parent(GameObject& child, GameObject& parent)
{
    // Both objects need a Transform, which MakeGameObject always gives them.
    FindComponentOfClass<Transform>(child)->SetParent(FindComponentOfClass<Transform>(parent));
}
