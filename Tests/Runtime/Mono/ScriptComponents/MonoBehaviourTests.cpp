/*
 * Drives script components through their life cycle on the test host. MakeGameObject and AddScript
 * attach test scripts whose callbacks append their names to a log, and DrainScriptLog returns that
 * log joined with '|' and empties it. RunFrame advances one frame. The fixture adds ways to make
 * scriptable objects that have no game object, including one made in a frame of its own so the
 * runtime's collector can find it unreferenced. The tests check callback order, disabling and
 * destroying, destruction from inside callbacks, scripts that cannot be instanced, engine
 * messages, unused-asset passes, image filters, GUI and render-object passes, and reading a
 * behaviour back from written data.
 */
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptMessages.h"
#include "Tests/Runtime/Input/ManagerStream.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class MonoBehaviourTest : public ScriptTest
{
protected:
    // A scriptable object (no game object), awake.
    static MonoBehaviour* MakeScriptable(MonoScript* script)
    {
        // The script is set first, then Reset, then DidLoad as created. That order yields OnEnable
        // then Awake, as the scriptable life-cycle test shows. Nothing keeps the result, so the
        // caller frees it.
        MonoBehaviour* scriptable =
            static_cast<MonoBehaviour*>(Produce(ClassID(MonoBehaviour), 0, nullptr, kCreateObjectDefault));
        scriptable->SetScript(script);
        scriptable->Reset();
        scriptable->DidLoad(kDidLoadCreated);
        return scriptable;
    }
    // The runtime's collector scans native stacks conservatively: an object whose instance must be collectable is
    // made in a frame of its own, and that stack area is overwritten before the collection.
    [[gnu::noinline]] static int MakeUnreferencedScriptable()
    {
        // Only the instance ID leaves this frame. The log is drained here so the creation
        // callbacks do not reach the caller's later check for an empty log.
        int instanceID = MakeScriptable(MakeTestScript("ScriptableLifeCycle"))->GetInstanceID();
        DrainScriptLog();
        return instanceID;
    }
    [[gnu::noinline]] static void OverwriteStack()
    {
        // Volatile keeps the zeroing from being dropped as dead stores. Being noinline puts the
        // array in a new frame at the stack depth the earlier helper's frame used.
        volatile char area[64 * 1024];
        for (char& byte : const_cast<char(&)[sizeof(area)]>(area))
            byte = 0;
    }
};
} // namespace

TEST_F(MonoBehaviourTest, AddedAtRunTimeGetsAwakeOnEnableThenStartBeforeFirstUpdate)
{
    GameObject& gameObject = MakeGameObject("Recorder");
    // Awake and OnEnable run during AddScript itself; Start waits for the first frame.
    MonoBehaviour* behaviour = AddScript(gameObject, "LifeCycleRecorder");
    ASSERT_NE(behaviour->GetInstance(), nullptr);
    EXPECT_EQ(DrainScriptLog(), "Awake|OnEnable");
    RunFrame();
    // Start precedes the first FixedUpdate and runs only once, as the second frame shows.
    EXPECT_EQ(DrainScriptLog(), "Start|FixedUpdate|Update|LateUpdate");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "FixedUpdate|Update|LateUpdate");
}

TEST_F(MonoBehaviourTest, DisableEnableAndDestroy)
{
    GameObject& gameObject = MakeGameObject("Recorder");
    MonoBehaviour* behaviour = AddScript(gameObject, "LifeCycleRecorder");
    RunFrame();
    DrainScriptLog();
    behaviour->SetEnabled(false);
    // Disabling calls OnDisable at once, and a disabled behaviour gets no update callbacks in the
    // frame that follows.
    EXPECT_EQ(DrainScriptLog(), "OnDisable");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
    behaviour->SetEnabled(true);
    EXPECT_EQ(DrainScriptLog(), "OnEnable");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "FixedUpdate|Update|LateUpdate");
    // The instance is taken before the destroy so its state can still be checked afterwards.
    MonoObject* instance = behaviour->GetInstance();
    DestroyObjectImmediate(behaviour);
    // Destroying an enabled behaviour disables it first, so OnDisable precedes OnDestroy.
    EXPECT_EQ(DrainScriptLog(), "OnDisable|OnDestroy");
    // The wrapper outlives the component but no longer reaches it.
    EXPECT_FALSE(IsManagedInstanceAlive(instance));
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
}

TEST_F(MonoBehaviourTest, MainRunsBeforeStart)
{
    GameObject& gameObject = MakeGameObject("Main");
    AddScript(gameObject, "MainAndStart");
    RunFrame();
    // Main runs ahead of Start in the first frame, and neither runs again.
    EXPECT_EQ(DrainScriptLog(), "Main|Start");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
}

TEST_F(MonoBehaviourTest, InactiveGameObjectDefersAwakeUntilActivated)
{
    GameObject& gameObject = MakeGameObject("Inactive");
    gameObject.Deactivate(kDeactivateByScript);
    AddScript(gameObject, "LifeCycleRecorder");
    RunFrame();
    // An inactive game object gives no callbacks at all, not even across a frame.
    EXPECT_EQ(DrainScriptLog(), "");
    gameObject.Activate();
    // Activation runs Awake and OnEnable right away; Start still waits for the next frame.
    EXPECT_EQ(DrainScriptLog(), "Awake|OnEnable");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "Start|FixedUpdate|Update|LateUpdate");
}

TEST_F(MonoBehaviourTest, ExceptionInUpdateIsLoggedAgainstTheBehaviourAndFramesGoOn)
{
    GameObject& gameObject = MakeGameObject("Thrower");
    AddScript(gameObject, "ThrowsInUpdate");
    MonoBehaviour* recorder = AddScript(gameObject, "LifeCycleRecorder");
    DrainScriptLog();
    LogCapture capture;
    RunFrame();
    EXPECT_TRUE(capture.Contains("update failed on purpose"));
    // The recorder on the same game object still gets all its callbacks in that frame and keeps
    // its instance.
    EXPECT_EQ(DrainScriptLog(), "Start|FixedUpdate|Update|LateUpdate");
    EXPECT_NE(recorder->GetInstance(), nullptr);
}

TEST_F(MonoBehaviourTest, AScriptThatDestroysItsOwnGameObjectInACallIsNotTouchedAfterwards)
{
    // The failure is still reported; a routine handed back by a behaviour that no longer exists is not started.
    struct Case
    {
        const char* what;
        const char* log;
        bool failure;
    };
    // Each case names how the destroy is triggered, what the script logs, and whether it throws
    // after the destroy.
    const Case kCases[] = {
        {"Update", "update destroys", true},
        {"DestroyAndThrow", "message destroys", true},
        {"DestroyAndReturnRoutine", "routine destroys", false},
        {"InvokeDestroy", "message destroys", true},
    };
    for (const Case& c : kCases)
    {
        GameObject& gameObject = MakeGameObject("SelfDestroying");
        MonoBehaviour* behaviour = AddScript(gameObject, "DestroysItselfInCalls");
        const int gameObjectID = gameObject.GetInstanceID();
        RunFrame();
        DrainScriptLog();
        LogCapture capture;
        // The Update and InvokeDestroy cases are set off by a call to the script and take effect
        // during the next frame. The other two cases are sent as messages named by the case.
        if (std::string(c.what) == "Update" || std::string(c.what) == "InvokeDestroy")
        {
            CallScript(*behaviour, std::string(c.what) == "Update" ? "Arm" : "InvokeDestroy");
            RunFrame();
        }
        else
        {
            EXPECT_TRUE(SendMessageToScripts(gameObject, c.what, nullptr)) << c.what;
        }
        EXPECT_EQ(DrainScriptLog(), c.log) << c.what;
        // In every case the game object is gone by the time the trigger returns or the frame ends.
        EXPECT_EQ(InstanceIDToObject(gameObjectID), nullptr) << c.what;
        if (c.failure)
        {
            // The exception thrown after the destroy is still reported.
            EXPECT_TRUE(capture.Contains("InvalidOperationException: failed after the destroy")) << c.what;
        }
        // A further frame runs nothing from the destroyed object, including the routine handed
        // back in the DestroyAndReturnRoutine case.
        RunFrame();
        EXPECT_EQ(DrainScriptLog(), "") << c.what;
    }
}

TEST_F(MonoBehaviourTest, DestroyingItsOwnGameObjectInStartOrAwakeEndsTheBehavioursEvents)
{
    {
        GameObject& gameObject = MakeGameObject("EndsInStart");
        AddScript(gameObject, "DestroysItselfInStart");
        const int gameObjectID = gameObject.GetInstanceID();
        DrainScriptLog();
        RunFrame();
        // Start destroys the game object in the first frame, and no later callback is logged for
        // it.
        EXPECT_EQ(DrainScriptLog(), "start destroys");
        EXPECT_EQ(InstanceIDToObject(gameObjectID), nullptr);
    }
    // Each pass is called directly through a pointer to member, without running a frame.
    for (void (MonoBehaviour::*pass)() : {&MonoBehaviour::Update, &MonoBehaviour::FixedUpdate,
                                          &MonoBehaviour::LateUpdate, &MonoBehaviour::RenderObject})
    {
        // An update pass that reaches a behaviour before its Start has run runs Start first.
        GameObject& gameObject = MakeGameObject("EndsInStartFromAPass");
        MonoBehaviour* behaviour = AddScript(gameObject, "DestroysItselfInStart");
        const int gameObjectID = gameObject.GetInstanceID();
        DrainScriptLog();
        (behaviour->*pass)();
        // Only Start's log appears, so the pass itself does not go on to the destroyed behaviour's
        // own callback.
        EXPECT_EQ(DrainScriptLog(), "start destroys");
        EXPECT_EQ(InstanceIDToObject(gameObjectID), nullptr);
    }
    {
        // Start runs from the first update pass that reaches the new behaviour in the frame it was added.
        AddScript(MakeGameObject("Spawner"), "SpawnsSelfDestroyer");
        DrainScriptLog();
        RunFrame();
        EXPECT_EQ(DrainScriptLog(), "start destroys");
        RunFrame();
        EXPECT_EQ(DrainScriptLog(), "");
    }
    {
        GameObject& gameObject = MakeGameObject("EndsInAwake");
        const int gameObjectID = gameObject.GetInstanceID();
        std::string error;
        // The component is gone by the time the adding returns: there is nothing to hand back.
        EXPECT_EQ(AddComponent(gameObject, ClassID(MonoBehaviour), MakeTestScript("DestroysItselfInAwake"), &error),
                  nullptr);
        // Awake ran and destroyed the game object inside AddComponent.
        EXPECT_EQ(DrainScriptLog(), "awake destroys");
        EXPECT_EQ(InstanceIDToObject(gameObjectID), nullptr);
        RunFrame();
        EXPECT_EQ(DrainScriptLog(), "");
    }
}

TEST_F(MonoBehaviourTest, DestroyingItsOwnGameObjectInOnDisableEndsTheDisabling)
{
    GameObject& gameObject = MakeGameObject("EndsInOnDisable");
    MonoBehaviour* behaviour = AddScript(gameObject, "DestroysItselfInOnDisable");
    AddScript(gameObject, "LifeCycleRecorder");
    const int gameObjectID = gameObject.GetInstanceID();
    RunFrame();
    CallScript(*behaviour, "Arm");
    DrainScriptLog();
    // The behaviour disables itself and its OnDisable destroys the game object. The recorder then
    // gets OnDisable and OnDestroy from that destruction.
    CallScript(*behaviour, "DisableSelf");
    EXPECT_EQ(InstanceIDToObject(gameObjectID), nullptr);
    EXPECT_EQ(DrainScriptLog(), "disable destroys|OnDisable|OnDestroy");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
}

TEST_F(MonoBehaviourTest, DestroyingItsOwnGameObjectWhileItIsActivatedOrDeactivatedEndsTheWalk)
{
    {
        GameObject& gameObject = MakeGameObject("EndsWhileDeactivated");
        MonoBehaviour* behaviour = AddScript(gameObject, "DestroysItselfInOnDisable");
        AddScript(gameObject, "LifeCycleRecorder");
        const int gameObjectID = gameObject.GetInstanceID();
        RunFrame();
        CallScript(*behaviour, "Arm");
        DrainScriptLog();
        // Deactivation reaches the destroyer, added first, and the game object is destroyed there.
        // So the recorder gets OnDestroy but never the deactivation's OnDisable.
        gameObject.Deactivate(kDeactivateByScript);
        EXPECT_EQ(InstanceIDToObject(gameObjectID), nullptr);
        EXPECT_EQ(DrainScriptLog(), "disable destroys|OnDestroy");
    }
    {
        GameObject& gameObject = MakeGameObject("EndsWhileActivated");
        gameObject.Deactivate(kDeactivateByScript);
        AddScript(gameObject, "DestroysItselfInAwake");
        AddScript(gameObject, "LifeCycleRecorder");
        const int gameObjectID = gameObject.GetInstanceID();
        DrainScriptLog();
        // Activation runs the destroyer's Awake first and the game object goes there. The
        // recorder, added after it, gets no callback at all, not even OnDestroy.
        gameObject.Activate();
        EXPECT_EQ(InstanceIDToObject(gameObjectID), nullptr);
        EXPECT_EQ(DrainScriptLog(), "awake destroys");
    }
    // Neither destroyed object leaves anything to run in the next frame.
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
}

TEST_F(MonoBehaviourTest, ScriptsInErrorHaveNoInstanceAndSayWhy)
{
    struct Case
    {
        const char* className;
        const char* report;
    };
    const Case kCases[] = {
        {"NotAScript", "The class defined in the script is not derived from MonoBehaviour or ScriptableObject!"},
        {"AbstractScript", "The class in script file named 'AbstractScript' is abstract."},
    };
    for (const Case& c : kCases)
    {
        MonoBehaviour* behaviour =
            static_cast<MonoBehaviour*>(Produce(ClassID(MonoBehaviour), 0, nullptr, kCreateObjectDefault));
        LogCapture capture;
        // SetScript still returns true for a script it cannot instance; only the missing instance
        // and the log show the problem.
        EXPECT_TRUE(behaviour->SetScript(MakeTestScript(c.className)));
        EXPECT_EQ(behaviour->GetInstance(), nullptr) << c.className;
        EXPECT_TRUE(capture.Contains(c.report)) << c.className;
        DestroySingleObject(behaviour);
    }
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(Produce(ClassID(MonoBehaviour), 0, nullptr, kCreateObjectDefault));
    LogCapture capture;
    // A null script is refused outright and reported as missing.
    EXPECT_FALSE(behaviour->SetScript(nullptr));
    EXPECT_TRUE(capture.Contains("The referenced script on this Behaviour is missing!"));
    DestroySingleObject(behaviour);
}

TEST_F(MonoBehaviourTest, SecondDestroyNotificationIsRefused)
{
    GameObject& gameObject = MakeGameObject("Twice");
    MonoBehaviour* behaviour = AddScript(gameObject, "LifeCycleRecorder");
    DrainScriptLog();
    // Called directly on a live behaviour, the first notification runs OnDestroy.
    behaviour->WillDestroyComponent();
    EXPECT_EQ(DrainScriptLog(), "OnDestroy");
    LogCapture capture;
    // A second notification is refused with a logged error and does not run OnDestroy again.
    behaviour->WillDestroyComponent();
    EXPECT_TRUE(capture.Contains("DestroyImmediate should not be called on the same game object when destroying a "
                                 "MonoBehaviour"));
    EXPECT_EQ(DrainScriptLog(), "");
}

TEST_F(MonoBehaviourTest, ScriptAddsFindsAndDestroysComponents)
{
    GameObject& gameObject = MakeGameObject("Adder");
    MonoBehaviour* adder = AddScript(gameObject, "ComponentAdder");
    CallScript(*adder, "AddRecorder");
    // The added recorder wakes and enables inside the adding call, before the adder logs added.
    EXPECT_EQ(DrainScriptLog(), "Awake|OnEnable|added");
    CallScript(*adder, "FindSelf");
    EXPECT_EQ(DrainScriptLog(), "found self|components 2 Component|by name");
    CallScript(*adder, "CountScripts");
    EXPECT_EQ(DrainScriptLog(), "found 1");
    CallScript(*adder, "DestroySelf");
    // Disabled at once, destroyed at the next delayed-call update.
    EXPECT_EQ(DrainScriptLog(), "alive until later");
    EXPECT_FALSE(adder->GetEnabled());
    int adderID = adder->GetInstanceID();
    // The recorder added earlier gets its first Start and updates in this same frame, while the
    // adder is removed.
    RunFrame();
    EXPECT_EQ(InstanceIDToObject(adderID), nullptr);
    EXPECT_EQ(DrainScriptLog(), "Start|FixedUpdate|Update|LateUpdate");
}

TEST_F(MonoBehaviourTest, ScriptableObjectMadeWithNewIsReportedAndWorks)
{
    GameObject& gameObject = MakeGameObject("Maker");
    MonoBehaviour* adder = AddScript(gameObject, "ComponentAdder");
    MakeTestScript("ScriptableState");
    LogCapture capture;
    CallScript(*adder, "MakeScriptable");
    // Made with new, the object is reported but still gets its callbacks. For a scriptable object,
    // OnEnable comes before Awake.
    EXPECT_TRUE(capture.Contains("ScriptableState must be instantiated using the ScriptableObject.CreateInstance "
                                 "method instead of new ScriptableState."));
    EXPECT_EQ(DrainScriptLog(), "scriptable OnEnable|scriptable Awake|scriptable alive");
}

TEST_F(MonoBehaviourTest, EngineMessagesReachScriptsWithTheirValues)
{
    GameObject& gameObject = MakeGameObject("Receiver");
    MonoBehaviour* receiver = AddScript(gameObject, "EngineMessageReceiver");
    DrainScriptLog();
    // Each message carries one value of the type the script method receives: an int for the level,
    // a bool for pause, and the Transform object for the trigger.
    MessageData level = MessageData::FromInt(3, kMessageParameterInt);
    gameObject.SendMessageToComponents(kOnLevelWasLoaded, level);
    MessageData pause = MessageData::FromBool(true, kMessageParameterBool);
    gameObject.SendMessageToComponents(kOnApplicationPause, pause);
    Component* transform = FindComponentOfClass(gameObject, ClassID(Transform));
    MessageData trigger = MessageData::FromObject(transform, ClassID(Transform));
    gameObject.SendMessageToComponents(kOnTriggerEnter, trigger);
    EXPECT_EQ(DrainScriptLog(), "level 3|pause True|trigger Transform");

    // A disabled behaviour still gets messages, but not the rendering callbacks.
    receiver->SetEnabled(false);
    // Of the two rendering-related messages, only OnBecameVisible reaches the disabled behaviour.
    MessageData none;
    gameObject.SendMessageToComponents(kOnBecameVisible, none);
    gameObject.SendMessageToComponents(kOnWillRenderObject, none);
    EXPECT_EQ(DrainScriptLog(), "visible");
    EXPECT_EQ(receiver->GetSupportedMessages() & 0x10, 0x10);

    // A message method may be a coroutine.
    receiver->SetEnabled(true);
    // The quit handler runs up to its first yield at once and resumes in the next frame.
    gameObject.SendMessageToComponents(kOnApplicationQuit, none);
    EXPECT_EQ(DrainScriptLog(), "quit 0");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "quit 1");
}

TEST_F(MonoBehaviourTest, LoadedBehaviourGetsAwakeAtTheNextDelayedCallUpdate)
{
    GameObject& gameObject = MakeGameObject("Loaded");
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(Produce(ClassID(MonoBehaviour), 0, nullptr, kCreateObjectDefault));
    // As a loader does it: the component is linked and given its script, then told it was loaded.
    behaviour->SetEnabled(false);
    gameObject.AddComponentInternal(behaviour);
    behaviour->SetScript(MakeTestScript("StartPlain"));
    behaviour->SetEnabled(true);
    DrainScriptLog();
    // Neither linking the component nor setting its script awakes it.
    EXPECT_FALSE(behaviour->DidAwake());
    behaviour->DidLoad(kDidLoadThreadedAndIntegrated);
    // A threaded, integrated load defers Awake too; the next frame gives both Awake and Start.
    EXPECT_FALSE(behaviour->DidAwake());
    RunFrame();
    EXPECT_TRUE(behaviour->DidAwake());
    EXPECT_TRUE(behaviour->DidStart());
}

TEST_F(MonoBehaviourTest, ScriptableObjectGetsOnEnableAwakeThenOnDisableBeforeOnDestroy)
{
    MonoScript* script = MakeTestScript("ScriptableLifeCycle");
    ASSERT_EQ(script->GetScriptType(), kScriptTypeScriptableObjectDerived);
    MonoBehaviour* scriptable =
        static_cast<MonoBehaviour*>(Produce(ClassID(MonoBehaviour), 0, nullptr, kCreateObjectDefault));
    scriptable->SetScript(script);
    scriptable->Reset();
    scriptable->DidLoad(kDidLoadCreated);
    // A scriptable object gets OnEnable before Awake, and no frame callbacks after that.
    EXPECT_EQ(DrainScriptLog(), "OnEnable|Awake");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
    // The unused-asset collector's question before unloading: the object is told and stays alive.
    EXPECT_TRUE(scriptable->WillUnloadScriptableObject());
    EXPECT_EQ(DrainScriptLog(), "OnDisable");
    DestroyObjectImmediate(scriptable);
    // Destroying it afterwards runs OnDisable again, then OnDestroy.
    EXPECT_EQ(DrainScriptLog(), "OnDisable|OnDestroy");
}

TEST_F(MonoBehaviourTest, UnusedAssetPassTellsAScriptableObjectThatDestroysItselfAndFreesItOnce)
{
    MonoScript* script = MakeTestScript("ScriptableSelfDestroyer");
    ASSERT_EQ(script->GetScriptType(), kScriptTypeScriptableObjectDerived);
    MonoBehaviour* scriptable = MakeScriptable(script);
    const int instanceID = scriptable->GetInstanceID();
    // Held from a script, its instance surely outlives the pass's collection; without keeping script references
    // that does not keep the object, so the pass asks it before it unloads it.
    CallScript(*scriptable, "Hold");
    DrainScriptLog();

    LogCapture capture;
    GarbageCollectSharedAssets(false);
    EXPECT_EQ(InstanceIDToObject(instanceID), nullptr);
    // Only the start of the log is fixed: OnDisable comes first, whatever the script logs while it
    // destroys itself.
    EXPECT_EQ(DrainScriptLog().rfind("OnDisable|", 0), 0u);
    // The object's own destroy inside the pass does not count as a second destroy notification.
    EXPECT_FALSE(capture.Contains("DestroyImmediate should not be called")) << capture.Console();
    // The script asset is kept by the scripting manager.
    EXPECT_EQ(InstanceIDToObject(script->GetInstanceID()), script);
}

TEST_F(MonoBehaviourTest, UnusedAssetPassCollectsScriptsSoAnUnreferencedScriptableObjectIsFreed)
{
    // The object is made, and its log drained, in a frame that has already returned before the
    // stack is overwritten and the pass runs.
    const int instanceID = MakeUnreferencedScriptable();
    OverwriteStack();
    // Script references keep objects here, but nothing references this one's instance: only the pass's full
    // collection tells the two apart.
    GarbageCollectSharedAssets(true);
    EXPECT_EQ(InstanceIDToObject(instanceID), nullptr);
    // The pass frees it without any callback being logged.
    EXPECT_EQ(DrainScriptLog(), "");
}

TEST_F(MonoBehaviourTest, ImageFilterScriptsJoinTheirCameraInComponentOrderWhileEnabled)
{
    GameObject& gameObject = MakeGameObject("Filtered");
    std::string error;
    auto* camera = static_cast<Camera*>(::AddComponentByName(gameObject, std::string("Camera"), &error));
    ASSERT_NE(camera, nullptr) << error;
    MonoBehaviour* first = AddScript(gameObject, "ImageFilterRecorder");
    MonoBehaviour* second = AddScript(gameObject, "ImageFilterRecorder");
    // This is a reference to the camera's live list, so later assertions see it change as
    // behaviours are disabled and enabled.
    const std::vector<ImageFilter>& filters = camera->GetImageFilters().GetFilters();
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].component, first);
    EXPECT_EQ(filters[1].component, second);
    // The order value follows the components on the game object: Transform, Camera, then this
    // first filter at 2.
    EXPECT_EQ(filters[0].order(first), 2) << "after the Transform and the Camera";
    // Calling the stored render function runs the script's OnRenderImage; a null source and
    // destination are enough for the recorder.
    filters[1].render(second, nullptr, nullptr);
    EXPECT_EQ(DrainScriptLog(), "OnRenderImage");

    // Disabling removes this filter from the camera's list at once. Enabling puts it back ahead of
    // the second filter, by component order.
    first->SetEnabled(false);
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0].component, second);
    first->SetEnabled(true);
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].component, first) << "back in its place";
}

TEST_F(MonoBehaviourTest, GUIAndRenderObjectPassesCallTheScriptWhileEnabled)
{
    MonoBehaviour* behaviour = AddScript(MakeGameObject("Passes"), "PassRecorder");
    DrainScriptLog();
    // The behaviour is in both pass lists while it is enabled.
    EXPECT_TRUE(behaviour->GetGUINode().IsInList());
    EXPECT_TRUE(behaviour->GetRenderObjectNode().IsInList());
    InputEvent repaint;
    repaint.type = InputEvent::kRepaint;
    EXPECT_FALSE(behaviour->DoGUIPass(repaint, false, false, false, 0));
    behaviour->RenderObject();
    // Start runs before the first pass of either kind.
    EXPECT_EQ(DrainScriptLog(), "Start|OnGUI|OnRenderObject");

    behaviour->SetEnabled(false);
    // Disabling takes it out of both lists.
    EXPECT_FALSE(behaviour->GetGUINode().IsInList());
    EXPECT_FALSE(behaviour->GetRenderObjectNode().IsInList());

    behaviour->SetEnabled(true);
    // After Fail, the script's OnGUI throws. DoGUIPass logs the exception and still returns false.
    CallScript(*behaviour, "Fail");
    LogCapture capture;
    EXPECT_FALSE(behaviour->DoGUIPass(repaint, false, false, false, 0));
    EXPECT_TRUE(capture.Contains("gui failed on purpose"));

    capture.Clear();
    // TakesValue needs a parameter but DoGUI is given none, so the call is refused with a logged
    // error.
    MonoMethod* needsValue = behaviour->FindMethod("TakesValue");
    EXPECT_FALSE(MonoBehaviour::DoGUI(behaviour, needsValue, repaint, 0, nullptr, false, false, false));
    EXPECT_TRUE(capture.Contains("Trying to call input method with no parameters but method requires parameters"));
}

TEST_F(MonoBehaviourTest, ReadingTheEngineDataSetsTheScriptAndMakesTheInstance)
{
    MonoBehaviour* written = AddScript(MakeGameObject("Written"), "StartPlain");
    written->SetEnabled(false);
    // Written while disabled so the read can show that the flag survives.
    std::vector<unsigned char> bytes = WriteObject(*written);
    MonoBehaviour* read =
        static_cast<MonoBehaviour*>(Produce(ClassID(MonoBehaviour), 0, nullptr, kCreateObjectDefault));
    // ReadObject returns the number of bytes it consumed, which must be all of them.
    EXPECT_EQ(ReadObject(*read, bytes), static_cast<int>(bytes.size()));
    EXPECT_EQ(read->GetScriptInstanceID(), written->GetScriptInstanceID());
    // Reading sets the script and makes an instance of the written script's class.
    ASSERT_NE(read->GetInstance(), nullptr);
    EXPECT_EQ(read->GetClass(), GetScriptTestClass("StartPlain"));
    EXPECT_FALSE(read->GetEnabled());
    std::string listing = TypeTreeListing(*read);
    EXPECT_LT(listing.find("m_Enabled"), listing.find("m_Script"));
    EXPECT_LT(listing.find("m_Script"), listing.find("m_Name"));
    // The read copy was never added to a game object, so it is freed on its own.
    DestroySingleObject(read);
}
