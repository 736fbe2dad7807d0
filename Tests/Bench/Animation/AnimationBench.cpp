// 1000 animated objects, each playing a looping clip of 3 curves (position, rotation, scale; 5 keys each) through
// the animation manager at 30 frames a second: sampling, blending and writing the transforms. The argument says
// whether the objects share one clip or each has its own (more curve data to walk). Counter: ms per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
// Each object gets one Animation; with own clips, this also means 1000 clips.
const int kObjects = 1000;
const int kKeys = 5;
// Every simulated frame advances the clock by exactly this much, however long the real work takes.
const double kFrameSeconds = 1.0 / 30.0;

// The time manager's clock in this benchmark. It moves only when nextFrame adds a frame, so
// animation times never depend on how long the measured work takes.
double gNow = 0.0;
double BenchClock()
{
    return gNow;
}

void SetUpEngineOnce()
{
    // The function-local flag makes registration run on the first call only, although the
    // benchmark calls this for each argument and each repetition.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAllClasses();
    InitializeClassRegistry();
    Animation::InitializeClass();
}

// Keys at 0, 0.5, ... 2 s whose values come from value(i); slopes are left flat, as imported clips often are.
template <class T, class Curve, class Value> Curve MakeCurve(Value value)
{
    std::vector<KeyframeTpl<T>> keys;
    for (int i = 0; i < kKeys; ++i)
        keys.emplace_back(0.5F * static_cast<float>(i), value(i));
    Curve record;
    record.curve.SetKeys(keys.data(), kKeys);
    return record;
}

AnimationClip& MakeClip(int seed)
{
    AnimationClip* clip =
        static_cast<AnimationClip*>(Produce(ClassID(AnimationClip), 0, nullptr, kCreateObjectDefault));
    clip->SetName(("Clip" + std::to_string(seed)).c_str());
    clip->SetWrapMode(kWrapLoop);
    // Phases repeat every 17 seeds, so with own clips many clips share curve values while staying
    // separate objects with separate names.
    float phase = 0.1F * static_cast<float>(seed % 17);
    clip->GetPositionCurves().push_back(MakeCurve<Vector3f, Vector3Curve>(
        [&](int i) { return Vector3f(std::sin(phase + i), 0.5F * i, std::cos(phase + i)); }));
    clip->GetRotationCurves().push_back(MakeCurve<Quaternionf, QuaternionCurve>(
        [&](int i)
        {
            float half = 0.4F * (phase + i);
            return Quaternionf(0, std::sin(half), 0, std::cos(half));
        }));
    // Scale x rises from 1.0 at the first key to 1.4 at the last, with flat slopes. Any sample
    // past the clip's start therefore leaves x above 1, which the check after the timed loop
    // relies on.
    clip->GetScaleCurves().push_back(
        MakeCurve<Vector3f, Vector3Curve>([&](int i) { return Vector3f(1.0F + 0.1F * i, 1.0F, 1.0F); }));
    clip->DidLoad(kDidLoadCreated);
    return *clip;
}

void BM_AnimateTransforms(benchmark::State& state)
{
    SetUpEngineOnce();
    // Argument 0 makes all objects share one clip; argument 1 gives each object its own.
    const bool ownClips = state.range(0) != 0;
    // Reset for each run, so both arguments start from the same clock before ResetTime.
    gNow = 10.0;
    TimeManager* time = static_cast<TimeManager*>(Produce(ClassID(TimeManager), 0, nullptr, kCreateObjectDefault));
    time->SetClock(&BenchClock);
    time->ResetTime();
    // Each manager is registered in its slot before any game object or clip is made, and cleared
    // in reverse order at the end.
    SetManagerPtrInContext(kTimeManagerSlot, time);
    NotificationManager* notifications =
        static_cast<NotificationManager*>(Produce(ClassID(NotificationManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kNotificationManagerSlot, notifications);
    AnimationManager* manager =
        static_cast<AnimationManager*>(Produce(ClassID(AnimationManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kAnimationManagerSlot, manager);

    std::vector<AnimationClip*> clips;
    std::vector<GameObject*> objects;
    for (int i = 0; i < kObjects; ++i)
    {
        // Without own clips, only the first pass makes a clip, and every object plays
        // clips.back(), which is that same clip.
        if (ownClips || clips.empty())
            clips.push_back(&MakeClip(i));
        GameObject& gameObject = CreateGameObject("Animated", {"Transform", "Animation"});
        objects.push_back(&gameObject);
        Animation& animation = *FindComponentOfClass<Animation>(gameObject);
        animation.SetClips({clips.back()});
        animation.Play(clips.back()->GetName(), Animation::kPlayStopOthers);
    }

    // The time manager's first frames after a reset do not follow the clock.
    auto nextFrame = [time]
    {
        gNow += kFrameSeconds;
        time->Update();
    };
    for (int i = 0; i < 3; ++i)
        nextFrame();
    int frames = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        nextFrame();
        // Only the animation manager's update is timed; advancing the clock and the time manager
        // in nextFrame stays outside the measurement.
        auto start = std::chrono::steady_clock::now();
        manager->Update();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    state.counters["ms_per_frame"] = 1000.0 * seconds / frames;
    // A scale above 1 on the last object shows that sampling reached the transforms; otherwise the
    // result is marked as an error.
    if (!(FindComponentOfClass<Transform>(*objects.back())->GetLocalScale().x > 1.0F))
        state.SkipWithError("the clips did not move the transforms");

    // Objects go first, then the clips they reference, then the managers. Each slot is emptied
    // before its manager is destroyed, so the context never holds a destroyed manager.
    for (GameObject* gameObject : objects)
        DestroyObjectImmediate(gameObject, true);
    for (AnimationClip* clip : clips)
        DestroySingleObject(clip);
    SetManagerPtrInContext(kAnimationManagerSlot, nullptr);
    DestroySingleObject(manager);
    SetManagerPtrInContext(kNotificationManagerSlot, nullptr);
    DestroySingleObject(notifications);
    SetManagerPtrInContext(kTimeManagerSlot, nullptr);
    DestroySingleObject(time);
}
// Two runs, own_clips 0 and 1, both reported in milliseconds.
BENCHMARK(BM_AnimateTransforms)->ArgName("own_clips")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
