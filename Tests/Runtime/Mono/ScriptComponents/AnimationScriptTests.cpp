/*
 * Tests how Animation components drive script code: events that call receiver methods with typed
 * arguments, event order under loop and ping-pong wrapping, events that start a coroutine or
 * destroy their component, the lifetime of the native record behind an event argument, and the
 * scripting API for animation states. AnimationScriptTest builds on ScriptTest. It adds an
 * AnimationManager and, when none exists, a NotificationManager to the manager context, and owns
 * the clips it makes until TearDown. Frames are advanced with RunFrame, and what the receiver
 * script logs is read back with DrainScriptLog.
 */
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The exact text logged after the failure line when a receiver method's signature is unsupported.
const char kBadSignature[] = "The function must have either 0 or 1 parameters and the parameter can only be: string, "
                             "float, int, enum, Object and AnimationEvent.";

// Clips made here, played by Animation components that the player loop updates, beside an event receiver script.
class AnimationScriptTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first; the animation managers are added to the context after it.
        ScriptTest::SetUp();
        Animation::InitializeClass();
        m_Manager =
            static_cast<AnimationManager*>(Produce(ClassID(AnimationManager), 0, nullptr, kCreateObjectDefault));
        SetManagerPtrInContext(kAnimationManagerSlot, m_Manager);
        // A notification manager may already be registered, and only one made here is removed in
        // TearDown.
        if (!GetNotificationManagerPtr())
        {
            m_Notifications = static_cast<NotificationManager*>(
                Produce(ClassID(NotificationManager), 0, nullptr, kCreateObjectDefault));
            SetManagerPtrInContext(kNotificationManagerSlot, m_Notifications);
        }
    }

    void TearDown() override
    {
        ScriptTest::TearDown();
        for (AnimationClip* clip : m_Clips)
            DestroySingleObject(clip);
        SetManagerPtrInContext(kAnimationManagerSlot, nullptr);
        DestroySingleObject(m_Manager);
        // m_Notifications is set only when SetUp created the manager, so an existing manager is
        // left in place.
        if (m_Notifications)
        {
            SetManagerPtrInContext(kNotificationManagerSlot, nullptr);
            DestroySingleObject(m_Notifications);
        }
    }

    // A one-second clip moving x from 0 to 1, with the events given.
    AnimationClip& MakeClip(const char* name, int wrapMode, const std::vector<AnimationEvent>& events = {})
    {
        AnimationClip* clip =
            static_cast<AnimationClip*>(Produce(ClassID(AnimationClip), 0, nullptr, kCreateObjectDefault));
        clip->SetName(name);
        clip->SetWrapMode(wrapMode);
        KeyframeTpl<Vector3f> keys[] = {{0.0F, Vector3f(0, 0, 0)}, {1.0F, Vector3f(1, 0, 0)}};
        // With both tangents equal to the chord's slope the curve is linear, so x equals the clip
        // time: 0.25 s gives x 0.25.
        keys[0].outSlope = keys[1].inSlope = Vector3f(1, 0, 0);
        Vector3Curve record;
        record.curve.SetKeys(keys, 2);
        clip->GetPositionCurves().push_back(record);
        // The events are assigned before DidLoad, so the loaded clip includes them.
        clip->GetEvents() = events;
        clip->DidLoad(kDidLoadCreated);
        // The fixture owns the clip and destroys it in TearDown.
        m_Clips.push_back(clip);
        return *clip;
    }

    static AnimationEvent Event(float time, const char* function)
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = function;
        return event;
    }

    // An object with the receiver script and an Animation over the clips.
    Animation& MakeAnimated(std::initializer_list<AnimationClip*> clips, const char* name = "Animated")
    {
        GameObject& gameObject = MakeGameObject(name);
        AddScript(gameObject, "AnimationEventReceiver");
        Animation& animation = *static_cast<Animation*>(AddComponent(gameObject, ClassID(Animation), nullptr));
        animation.SetClips(std::vector<AnimationClip*>(clips));
        return animation;
    }

    // Finds an AnimationProbe method by name and argument count, calls it statically and returns
    // its string. A missing method fails the test and yields an empty string, and so does a null
    // result.
    std::string Probe(const char* method, std::vector<void*> arguments)
    {
        MonoMethod* probe = mono_class_get_method_from_name(GetScriptTestClass("AnimationProbe"), method,
                                                            static_cast<int>(arguments.size()));
        EXPECT_NE(probe, nullptr) << method;
        if (!probe)
            return std::string();
        MonoObject* result = CallStaticMonoMethod(probe, arguments.data());
        return result ? MonoStringToStdString(reinterpret_cast<MonoString*>(result)) : std::string();
    }

    AnimationManager* m_Manager = nullptr;
    NotificationManager* m_Notifications = nullptr;
    std::vector<AnimationClip*> m_Clips;
};

TEST_F(AnimationScriptTest, EventsCallFunctionsWithTheArgumentTheirParameterAsksFor)
{
    GameObject& target = MakeGameObject("Target");
    // All event times fall within the 1.1 s covered by the two frames below, so every event comes
    // due.
    std::vector<AnimationEvent> events = {Event(0.1F, "OnNone"),   Event(0.2F, "OnText"),      Event(0.3F, "OnNumber"),
                                          Event(0.4F, "OnCount"),  Event(0.5F, "OnWrap"),      Event(0.6F, "OnObject"),
                                          Event(0.7F, "OnEvent"),  Event(0.8F, "OnTransform"), Event(0.85F, "OnTwo"),
                                          Event(0.9F, "OnVector"), Event(0.95F, "Missing")};
    events[1].data = "hello";
    events[2].floatParameter = 1.5F;
    events[3].intParameter = 7;
    events[4].intParameter = 2; // Loop
    events[5].objectReferenceParameter = &target;
    events[7].objectReferenceParameter = &target; // a game object where a Transform is asked for
    Animation& animation = MakeAnimated({&MakeClip("Events", kWrapOnce, events)});
    animation.Play("Events", Animation::kPlayStopOthers);

    LogCapture capture;
    RunFrame(0.5F);
    RunFrame(0.6F);
    // Only the calls whose parameter matches are logged, in event time order. OnTransform, OnTwo,
    // OnVector and the missing function add nothing to the script log.
    EXPECT_EQ(DrainScriptLog(), "none|text hello|float 1.5|int 7|enum Loop|object Target|event True");
    // An object argument of the wrong type is reported with both type names instead of the method
    // being called.
    EXPECT_TRUE(capture.Contains("OnTransform couldn't be called because the expected parameter GameObject doesn't "
                                 "match Transform."))
        << capture.Console();
    // A method with two parameters gets the failure line followed by the signature rules.
    EXPECT_TRUE(capture.Contains("Failed to call AnimationEvent OnTwo of class AnimationEventReceiver.\n" +
                                 std::string(kBadSignature)));
    EXPECT_TRUE(capture.Contains("Failed to call AnimationEvent OnVector of class AnimationEventReceiver."));
}

TEST_F(AnimationScriptTest, LoopingAndPingPongUpdatesFireEventsInPlayingOrder)
{
    struct Case
    {
        int wrapMode;
        const char* fired;
    };
    // Each plays to 0.6 s, then one update to 1.3 s over the clip's end.
    const Case kCases[] = {{kWrapLoop, "text b|text end|text a"}, {kWrapPingPong, "text b|text end|text b"}};
    for (const Case& c : kCases)
    {
        std::vector<AnimationEvent> events = {Event(0.25F, "OnText"), Event(0.75F, "OnText"), Event(1.0F, "OnText")};
        events[0].data = "a";
        events[1].data = "b";
        events[2].data = "end";
        Animation& animation = MakeAnimated({&MakeClip("Wrapped", c.wrapMode, events)});
        animation.Play("Wrapped", Animation::kPlayStopOthers);
        RunFrame(0.6F);
        EXPECT_EQ(DrainScriptLog(), "text a") << c.wrapMode;
        RunFrame(0.7F);
        EXPECT_EQ(DrainScriptLog(), c.fired) << c.wrapMode;
        // Removes the object at once, so the next case starts with a fresh animated object.
        DestroyObjectImmediate(&animation.GetGameObject(), true);
    }
}

TEST_F(AnimationScriptTest, AnEventMayStartACoroutineOrDestroyItsAnimation)
{
    Animation& animation = MakeAnimated({&MakeClip(
        "Once", kWrapOnce, {Event(0.2F, "OnRoutine"), Event(0.4F, "OnDestroyAnimation"), Event(0.6F, "OnNone")})});
    GameObject& gameObject = animation.GetGameObject();
    animation.Play("Once", Animation::kPlayStopOthers);
    // At 0.3 s only OnRoutine, at 0.2, has fired, and its coroutine has begun.
    RunFrame(0.3F);
    EXPECT_EQ(DrainScriptLog(), "routine started");
    // The frame to 0.7 s resumes the coroutine and fires OnDestroyAnimation at 0.4. OnNone at 0.6
    // does not fire, because the component is gone.
    RunFrame(0.4F);
    EXPECT_EQ(DrainScriptLog(), "routine resumed|destroying") << "no event after the component went";
    EXPECT_EQ(FindComponentOfClass<Animation>(gameObject), nullptr);
    // A further frame logs nothing, because the object has no Animation left to update.
    RunFrame(0.4F);
    EXPECT_EQ(DrainScriptLog(), "");
}

namespace
{
// Internal call for the probe script. It reports the record a managed event wrapper reaches: the
// function name, the int parameter and the name of the firing state. Placeholder text stands in
// when the wrapper or record is null or no state is set.
MonoString* DescribeEventRecord(MonoObject* wrapper)
{
    const auto* record = wrapper ? static_cast<const AnimationEvent*>(NativeRecordField(wrapper)) : nullptr;
    if (!record)
        return MonoStringFromStdString("no record");
    return MonoStringFromStdString(record->functionName + " int " + std::to_string(record->intParameter) + " from " +
                                   (record->firingState ? record->firingState->GetName() : std::string("no state")));
}
} // namespace

// A function taking the event reaches the clip's record, with the state firing it, during its call and the first
// run of the coroutine it starts; afterwards the wrapper reaches no record. The release of a managed event frees
// a record it owns and nothing of the clip's.
TEST_F(AnimationScriptTest, AnEventArgumentBorrowsTheClipsRecordForTheCall)
{
    // Binds the probe's internal call before any frame runs the receiver script.
    mono_add_internal_call("AnimationEventRecordProbe::Describe", reinterpret_cast<const void*>(&DescribeEventRecord));
    std::vector<AnimationEvent> events = {Event(0.2F, "OnKeptEvent")};
    events[0].intParameter = 7;
    AnimationClip& clip = MakeClip("Kept", kWrapOnce, events);
    Animation& animation = MakeAnimated({&clip});
    animation.Play("Kept", Animation::kPlayStopOthers);
    // The 0.3 s frame fires the event at 0.2. The following 0.1 s frame runs the coroutine's later
    // step, when the borrowed record is no longer reachable.
    RunFrame(0.3F);
    RunFrame(0.1F);
    EXPECT_EQ(DrainScriptLog(), "call: OnKeptEvent int 7 from Kept|later: no record");
    // The firing state is set on the clip's record only while the event is being delivered.
    EXPECT_EQ(clip.GetEvents()[0].firingState, nullptr);
    // The receiver keeps the event wrapper in its static field kept, which is read back through
    // the class vtable.
    MonoClassField* field = mono_class_get_field_from_name(GetScriptTestClass("AnimationEventReceiver"), "kept");
    ASSERT_NE(field, nullptr);
    MonoObject* kept = nullptr;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), GetScriptTestClass("AnimationEventReceiver")),
                                field, &kept);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(NativeRecordField(kept), nullptr);

    // The finalizer's release frees a record the event owns (the sanitizer build sees a leak or a double free) and
    // leaves a borrowed one alone: the kept wrapper reaches none.
    auto destroy =
        reinterpret_cast<void (*)(MonoObject*)>(const_cast<void*>(kAnimationEventInternalCalls.entries[0].function));
    // destroy is the first entry of kAnimationEventInternalCalls, called directly on a wrapper.
    // This new wrapper of the same class gets a heap record of its own, which the release must
    // free.
    MonoObject* owner = mono_object_new(mono_domain_get(), mono_object_get_class(kept));
    NativeRecordField(owner) = new AnimationEvent(Event(1.0F, "Owned"));
    destroy(owner);
    NativeRecordField(owner) = nullptr; // the release leaves the field as it was; its own finalizer comes later
    // The kept wrapper reaches no record, so its release frees nothing and the clip's event is
    // left intact.
    destroy(kept);
    EXPECT_EQ(clip.GetEvents()[0].functionName, "OnKeptEvent") << "the clip's record is untouched";
}

TEST_F(AnimationScriptTest, ScriptsWalkPlayAndBlendStates)
{
    AnimationClip& walk = MakeClip("Walk", kWrapLoop);
    AnimationClip& run = MakeClip("Run", kWrapLoop);
    Animation& animation = MakeAnimated({&walk, &run});
    // Value arguments to a probe go by address; wrappers and strings from ManagedString go as they
    // are.
    void* wrapper = GetManagedWrapper(&animation);

    // The play mode is passed as 0 or 1. With 1 the state is queued as a clone, which raises the
    // state count from 2 to 3.
    int playNow = 0;
    int queued = 1;
    LogCapture capture;
    // With two clips there are two states. Indexing outside them raises the engine's out-of-bounds
    // exception, seen twice in the result.
    EXPECT_EQ(Probe("States", {wrapper}),
              "2|2|True|OxbelException:Animation State out of bounds!|OxbelException:Animation State out of bounds!");
    EXPECT_EQ(Probe("Play", {wrapper, ManagedString("Walk"), &playNow}), "True|True|2");
    EXPECT_EQ(Probe("Play", {wrapper, ManagedString("Run"), &queued}), "True|False|3") << "queued as a clone";
    // An unknown name adds no state and logs that it could not be found.
    EXPECT_EQ(Probe("Play", {wrapper, ManagedString("Jump"), &playNow}), "True|False|3");
    EXPECT_TRUE(capture.Contains("The animation state Jump could not be played because it couldn't be found!"))
        << capture.Console();

    float weight = 1.0F;
    // Blending Run at weight 1 makes it play during the next frame.
    Probe("Blend", {wrapper, ManagedString("Run"), &weight});
    RunFrame(0.5F);
    EXPECT_TRUE(animation.IsPlaying("Run"));

    GameObject& sampled = MakeGameObject("Sampled");
    float sampleTime = 0.25F;
    // Sampling Walk at 0.25 s on another object reports 0.25, the linear curve's x at that time.
    EXPECT_EQ(Probe("Sample", {GetManagedWrapper(&sampled), GetManagedWrapper(&walk), &sampleTime}), "0.25");
}
} // namespace
