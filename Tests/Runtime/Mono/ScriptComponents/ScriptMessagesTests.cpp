/*
 * Drives script messaging through the headless test host. Each test builds game objects with test
 * scripts, then calls into them or into the native messaging entry points. It compares what the
 * scripts logged, drained as '|'-joined lines, against the expected order. The fixture's SetUp
 * wires a three-level hierarchy whose receivers log their label with each message, so a message's
 * path can be read straight from the log. Other tests cover inactive objects, coroutines started
 * by messages, argument count errors, delayed destruction, managed null comparison, type searches
 * and queued plugin messages.
 */
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PluginMessageQueue.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptMessages.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A chain root -> child -> grandchild, each with a labelled receiver.
class ScriptMessagesTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // MakeGameObject records each object for destruction after the test, and the creation
        // order root, child, grandchild fixes the indices that the cases below use as their
        // starting point.
        GameObject* objects[3] = {&MakeGameObject("root"), &MakeGameObject("child"), &MakeGameObject("grandchild")};
        for (int i = 0; i < 3; ++i)
        {
            receivers[i] = AddScript(*objects[i], "MessageReceiver");
            // Each receiver gets its game object's name as its label, which is the first word of
            // every line it logs, e.g. 'child send'.
            CallScript(*receivers[i], "SetLabel", ManagedString(objects[i]->GetName()));
        }
        // Parenting comes after labelling; the result is root above child above grandchild.
        Parent(*objects[1], *objects[0]);
        Parent(*objects[2], *objects[1]);
        // Drained so anything logged during set-up does not reach the first expectation.
        DrainScriptLog();
    }

    // Index 0 is the root's receiver, 1 the child's and 2 the grandchild's; they stay null until
    // SetUp fills them.
    MonoBehaviour* receivers[3] = {};
};
} // namespace

TEST_F(ScriptMessagesTest, SendBroadcastAndUpwardsReachTheirGameObjects)
{
    struct Case
    {
        int from;
        const char* call;
        const char* log;
    };
    // Send reaches only the starting object. Broadcast walks down from root to grandchild. Upwards
    // walks from grandchild up to root.
    const Case kCases[] = {
        {1, "Send", "child send"},
        {0, "Broadcast", "root broadcast|child broadcast|grandchild broadcast"},
        {2, "Upwards", "grandchild upwards|child upwards|root upwards"},
    };
    for (const Case& c : kCases)
    {
        CallScript(*receivers[c.from], c.call);
        EXPECT_EQ(DrainScriptLog(), c.log) << c.call;
    }
}

TEST_F(ScriptMessagesTest, AReceiverDestroyingItsGameObjectEndsTheMessageThere)
{
    // The child ends itself (and the grandchild with it) as the message passes; the walk goes on only where
    // objects are still alive.
    struct Case
    {
        int from;
        const char* call;
        const char* log;
        bool rootAlive;
    };
    // Only the child carries the destroyer, so every case stops at 'destroyer' and never logs
    // 'late'. The root stays alive while child and grandchild are gone.
    const Case kCases[] = {
        {1, "Send", "child send|destroyer send", true},
        {0, "Broadcast", "root broadcast|child broadcast|destroyer broadcast", true},
        {2, "Upwards", "grandchild upwards|child upwards|destroyer upwards", true},
    };
    for (const Case& c : kCases)
    {
        // Fresh objects are built for each case because each case destroys its child and
        // grandchild; the fixture's receivers are left untouched.
        GameObject* objects[3] = {&MakeGameObject("root"), &MakeGameObject("child"), &MakeGameObject("grandchild")};
        MonoBehaviour* chain[3] = {};
        for (int i = 0; i < 3; ++i)
        {
            chain[i] = AddScript(*objects[i], "MessageReceiver");
            CallScript(*chain[i], "SetLabel", ManagedString(objects[i]->GetName()));
        }
        // Added after the child's receiver and before 'late', so it runs between them on the
        // child.
        AddScript(*objects[1], "MessageDestroyer");
        // A receiver after the destroyer on the same game object is destroyed before its turn.
        MonoBehaviour* late = AddScript(*objects[1], "MessageReceiver");
        CallScript(*late, "SetLabel", ManagedString("late"));
        Parent(*objects[1], *objects[0]);
        Parent(*objects[2], *objects[1]);
        // IDs are taken now because the GameObject pointers dangle once destroyed;
        // InstanceIDToObject answers null for destroyed IDs.
        const int ids[3] = {objects[0]->GetInstanceID(), objects[1]->GetInstanceID(), objects[2]->GetInstanceID()};
        DrainScriptLog();

        CallScript(*chain[c.from], c.call);
        EXPECT_EQ(DrainScriptLog(), c.log) << c.call;
        EXPECT_EQ(InstanceIDToObject(ids[0]) != nullptr, c.rootAlive) << c.call;
        EXPECT_EQ(InstanceIDToObject(ids[1]), nullptr) << c.call;
        EXPECT_EQ(InstanceIDToObject(ids[2]), nullptr) << c.call;
    }
}

TEST_F(ScriptMessagesTest, InactiveGameObjectAnswersFalseAndCallsNothing)
{
    GameObject& child = receivers[1]->GetGameObject();
    // Deactivated by script, so the child's receiver must not run.
    child.Deactivate(kDeactivateByScript);
    // False because the object is inactive, and the empty log shows no receiver ran.
    EXPECT_FALSE(SendMessageToScripts(child, "Hello", ManagedString("x")));
    EXPECT_EQ(DrainScriptLog(), "");
    // The active root also answers false when none of its scripts has a method of that name.
    EXPECT_FALSE(SendMessageToScripts(receivers[0]->GetGameObject(), "NoSuchMethod", nullptr));
}

TEST_F(ScriptMessagesTest, MessageMethodReturningIEnumeratorBecomesACoroutine)
{
    // Later returns an IEnumerator, so the message starts it as a coroutine. It logs 'later 0' at
    // once and 'later 1' only after the next frame.
    EXPECT_TRUE(SendMessageToScripts(receivers[0]->GetGameObject(), "Later", nullptr));
    EXPECT_EQ(DrainScriptLog(), "later 0");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "later 1");
}

TEST_F(ScriptMessagesTest, WrongArgumentCountIsReported)
{
    LogCapture capture;
    // Hello takes one argument and nullptr sends none, so the mismatch is written to the log,
    // where LogCapture reads it back.
    SendMessageToScripts(receivers[0]->GetGameObject(), "Hello", nullptr);
    EXPECT_TRUE(capture.Contains("Failed to call function Hello of class MessageReceiver\nCalling function Hello with "
                                 "no parameters but the function requires 1."));
}

TEST_F(ScriptMessagesTest, DelayZeroDestroyDisablesTheObjectAndDirectChildrenOnly)
{
    GameObject& root = receivers[0]->GetGameObject();
    int rootID = root.GetInstanceID();
    // A zero delay disables the root's and its direct child's behaviours at once but leaves the
    // grandchild enabled. The root object itself survives until the next frame.
    DestroyObjectFromScript(rootID, 0.0F);
    EXPECT_FALSE(receivers[0]->GetEnabled());
    EXPECT_FALSE(receivers[1]->GetEnabled());
    EXPECT_TRUE(receivers[2]->GetEnabled());
    EXPECT_NE(InstanceIDToObject(rootID), nullptr);
    RunFrame();
    EXPECT_EQ(InstanceIDToObject(rootID), nullptr);
}

TEST_F(ScriptMessagesTest, DelayZeroDestroyOfAnObjectWhoseOnDisableDestroysItAtOnceEndsThere)
{
    // Destroy(gameObject) and Destroy(behaviour) with no delay disable at once; the OnDisable here destroys the
    // game object immediately, so there is nothing left to destroy later.
    for (bool wholeGameObject : {true, false})
    {
        // Each pass builds its own object, since the pass before destroyed it.
        GameObject& gameObject = MakeGameObject("EndsInOnDisable");
        MonoBehaviour* behaviour = AddScript(gameObject, "DestroysItselfInOnDisable");
        AddScript(gameObject, "LifeCycleRecorder");
        MonoBehaviour* child = AddScript(MakeGameObject("Child"), "LifeCycleRecorder");
        Parent(child->GetGameObject(), gameObject);
        const int gameObjectID = gameObject.GetInstanceID();
        // The new scripts go through a frame before Arm is called, and their log is drained.
        RunFrame();
        CallScript(*behaviour, "Arm");
        DrainScriptLog();
        // With wholeGameObject false only the behaviour is destroyed, yet its OnDisable destroys
        // the whole game object immediately.
        DestroyObjectFromScript(wholeGameObject ? gameObjectID : behaviour->GetInstanceID(), 0.0F);
        EXPECT_EQ(InstanceIDToObject(gameObjectID), nullptr) << wholeGameObject;
        // rfind with position 0 answers 0 only when the log starts with 'disable destroys';
        // whatever the recorders log after that is not checked.
        EXPECT_EQ(DrainScriptLog().rfind("disable destroys", 0), 0u) << wholeGameObject;
        RunFrame();
        // An empty log after the next frame shows the delayed part of the destroy found nothing
        // left to act on.
        EXPECT_EQ(DrainScriptLog(), "") << wholeGameObject;
    }
}

TEST_F(ScriptMessagesTest, CompareBaseObjectsTreatsDestroyedAsNull)
{
    MonoObject* a = receivers[0]->GetInstance();
    MonoObject* b = receivers[1]->GetInstance();
    // Live instances compare by identity, and two nulls are equal.
    EXPECT_TRUE(CompareBaseObjects(a, a));
    EXPECT_FALSE(CompareBaseObjects(a, b));
    EXPECT_FALSE(CompareBaseObjects(a, nullptr));
    EXPECT_TRUE(CompareBaseObjects(nullptr, nullptr));
    MonoObject* c = receivers[2]->GetInstance();
    // The managed wrapper c outlives its destroyed behaviour but now compares equal to null and
    // unequal to a live object.
    DestroyObjectImmediate(receivers[2]);
    EXPECT_TRUE(CompareBaseObjects(c, nullptr));
    EXPECT_FALSE(CompareBaseObjects(c, b));
}

TEST_F(ScriptMessagesTest, FindAllObjectsOfTypeLeavesOutInactiveObjectsInSceneMode)
{
    // FindAllObjectsOfType takes the managed System.Type object, built here from the test class's
    // MonoClass.
    MonoObject* type = reinterpret_cast<MonoObject*>(
        mono_type_get_object(mono_domain_get(), mono_class_get_type(GetScriptTestClass("MessageReceiver"))));
    receivers[2]->GetGameObject().Deactivate(kDeactivateByScript);
    // With the second argument 1 the deactivated grandchild's receiver is left out, leaving 2 of
    // 3; with 0 all three are found.
    EXPECT_EQ(mono_array_length(FindAllObjectsOfType(type, 1)), 2u);
    EXPECT_EQ(mono_array_length(FindAllObjectsOfType(type, 0)), 3u);
    LogCapture capture;
    MonoObject* notEngine = reinterpret_cast<MonoObject*>(
        mono_type_get_object(mono_domain_get(), mono_class_get_type(GetScriptTestClass("NotAScript"))));
    // A type not derived from the engine's Object base gives null and a logged reason.
    EXPECT_EQ(FindAllObjectsOfType(notEngine, 1), nullptr);
    EXPECT_TRUE(capture.Contains("FindAllObjectsOfType: The type has to be derived from OxbelEngine.Object. Type is "
                                 "NotAScript."));
}

TEST_F(ScriptMessagesTest, PluginMessagesReachTheScriptsOfTheNamedGameObject)
{
    LogCapture capture;
    // The target is a slash-separated hierarchy path: 'root/child' reaches the child's receiver,
    // which logs 'child plugin'.
    QueuePluginMessage("root/child", "Hello", "plugin");
    QueuePluginMessage("nobody", "Hello", "plugin");
    QueuePluginMessage("root", "NoSuchMethod", "plugin");
    // Queued messages are delivered during the frame; failures go to the console, not to the
    // script log.
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "child plugin");
    EXPECT_NE(capture.Console().find("SendMessage: object nobody not found!"), std::string::npos);
    EXPECT_NE(capture.Console().find("SendMessage: object root does not have receiver for function NoSuchMethod!"),
              std::string::npos);
}
