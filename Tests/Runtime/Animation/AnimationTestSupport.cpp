/*
 * Builds the fixture that animation tests run on. SetUp registers the classes, then creates the
 * time, animation and notification managers and puts each one into its manager-context slot. The
 * time manager reads gNow through FakeClock, so time moves only when a test moves it. The helpers
 * create clips and game objects and record them; TearDown destroys those records, then clears each
 * slot before destroying its manager. Frame moves gNow and runs the time update before the
 * animation update, so playback is deterministic.
 */
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

#include <algorithm>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Seconds on the fake clock. All fixture instances share it, and each SetUp sets it back to 100.
double gNow = 0.0;
double FakeClock()
{
    return gNow;
}
} // namespace

void AnimationTest::SetUp()
{
    EnsureClassesRegistered();
    Animation::InitializeClass(); // the class initialisation the player runs at start-up
    gNow = 100.0;
    time = static_cast<TimeManager*>(Produce(ClassID(TimeManager), 0, nullptr, kCreateObjectDefault));
    time->SetClock(&FakeClock);
    time->ResetTime();
    SetManagerPtrInContext(kTimeManagerSlot, time);
    // Three 0.1 s updates run before any test code, so the first step of Frame is not the time
    // manager's first update.
    for (int i = 0; i < 3; ++i)
    {
        gNow += 0.1;
        time->Update();
    }
    manager = static_cast<AnimationManager*>(Produce(ClassID(AnimationManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kAnimationManagerSlot, manager);
    notifications =
        static_cast<NotificationManager*>(Produce(ClassID(NotificationManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kNotificationManagerSlot, notifications);
}

void AnimationTest::TearDown()
{
    // Destroys in reverse order of creation. The ID check skips any object that is no longer
    // registered under its ID, for example a child destroyed along with its parent or an object
    // the test destroyed itself.
    for (auto gameObject = gameObjects.rbegin(); gameObject != gameObjects.rend(); ++gameObject)
        if (InstanceIDToObject((*gameObject)->GetInstanceID()) == *gameObject)
            DestroyObjectImmediate(*gameObject, true);
    for (AnimationClip* clip : clips)
        if (InstanceIDToObject(clip->GetInstanceID()) == clip)
            DestroySingleObject(clip);
    // Each slot is cleared before its manager is destroyed, so the context is never left pointing
    // at a destroyed manager. Destruction runs animation, notification, then time.
    SetManagerPtrInContext(kAnimationManagerSlot, nullptr);
    DestroySingleObject(manager);
    SetManagerPtrInContext(kNotificationManagerSlot, nullptr);
    DestroySingleObject(notifications);
    SetManagerPtrInContext(kTimeManagerSlot, nullptr);
    DestroySingleObject(time);
}

AnimationClip& AnimationTest::MakeClip(const char* name, std::initializer_list<std::pair<float, float>> positionXKeys,
                                       const char* path)
{
    AnimationClip* clip =
        static_cast<AnimationClip*>(Produce(ClassID(AnimationClip), 0, nullptr, kCreateObjectDefault));
    clip->SetName(name);
    // With no keys the clip gets no position curve at all.
    if (positionXKeys.size() > 0)
    {
        std::vector<KeyframeTpl<Vector3f>> keys;
        for (const auto& [keyTime, value] : positionXKeys)
            keys.emplace_back(keyTime, Vector3f(value, 0.0F, 0.0F));
        // Each segment's secant becomes the out slope of its left key and the in slope of its
        // right key. For example, keys (0, 0) and (1, 4) get slope (4, 0, 0). The first key's in
        // slope and the last key's out slope keep their defaults.
        for (size_t i = 0; i + 1 < keys.size(); ++i)
        {
            Vector3f slope = (keys[i + 1].value - keys[i].value) * (1.0F / (keys[i + 1].time - keys[i].time));
            keys[i].outSlope = slope;
            keys[i + 1].inSlope = slope;
        }
        Vector3Curve record;
        record.path = path;
        record.curve.SetKeys(keys.data(), static_cast<int>(keys.size()));
        clip->GetPositionCurves().push_back(record);
    }
    // Loading happens after the curve is in place, and the clip is recorded so TearDown can
    // destroy it.
    clip->DidLoad(kDidLoadCreated);
    clips.push_back(clip);
    return *clip;
}

void AnimationTest::AddEvents(AnimationClip& clip, std::initializer_list<float> times)
{
    for (float eventTime : times)
    {
        AnimationEvent event;
        event.time = eventTime;
        event.functionName = "OnStep";
        clip.GetEvents().push_back(event);
    }
    // Every event calls OnStep. The clip is loaded once, after all the events have been added.
    clip.DidLoad(kDidLoadCreated);
}

GameObject& AnimationTest::MakeGameObject(const char* name)
{
    GameObject& gameObject = CreateGameObject(name, {"Transform"});
    gameObjects.push_back(&gameObject);
    return gameObject;
}

Animation& AnimationTest::MakeAnimated(std::initializer_list<AnimationClip*> animationClips, const char* name)
{
    GameObject& gameObject = CreateGameObject(name, {"Transform", "Animation"});
    gameObjects.push_back(&gameObject);
    Animation& animation = *FindComponentOfClass<Animation>(gameObject);
    animation.SetClips(std::vector<AnimationClip*>(animationClips));
    return animation;
}

void AnimationTest::Parent(GameObject& child, GameObject& parent)
{
    TransformOf(child).SetParent(&TransformOf(parent));
}

Transform& AnimationTest::TransformOf(GameObject& gameObject)
{
    return *FindComponentOfClass<Transform>(gameObject);
}

Transform& AnimationTest::TransformOf(Animation& animation)
{
    return TransformOf(animation.GetGameObject());
}

void AnimationTest::Frame(double seconds)
{
    // The time manager takes at most a third of a second per frame.
    while (seconds > 1e-9)
    {
        double step = std::min(seconds, 0.25);
        seconds -= step;
        gNow += step;
        time->Update();
        manager->Update();
    }
}

// Counts entries whose message contains the text; an entry counts once however often the text
// appears in it.
int CountReports(const LogCapture& capture, const std::string& text)
{
    int count = 0;
    for (const LogCapture::Entry& entry : capture.Entries())
        count += entry.message.find(text) != std::string::npos ? 1 : 0;
    return count;
}
