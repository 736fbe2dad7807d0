#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Serialize/SerializeDeclare.h"

// Turns the monotonic clock into game time: the frame time and delta, the scaled time, the fixed-step clock
// and the frame counters. Global manager in slot 7; main thread only.
class TimeManager : public GlobalGameManager
{
    OXBEL_DECLARE_CLASS(TimeManager, GlobalGameManager)
public:
    // One clock: time in seconds, the delta to the previous tick, and 1 / delta (1 for deltas up to 1e-5).
    struct TimeRecord
    {
        double curFrameTime = 0.0;
        float deltaTime = 0.0f;
        float invDeltaTime = 0.0f;
    };

    typedef double (*ClockFunction)();

    TimeManager(BaseAllocator* allocator, ObjectCreationMode mode);

    // Once per frame, from the player loop.
    virtual void Update();
    // Called in a loop by the player loop until it answers false; each true is one fixed step.
    bool StepFixedTime();
    // Restarts game time at 0.
    void ResetTime();
    // Sets the frame clock to t and rebases the clock on it.
    void SetTime(double time);
    // The first frame after a pause advances by one 0.02 s step, however long the pause lasted.
    void SetPauseResync() { m_FirstFrameAfterPause = true; }
    // Values of 100 or more are refused with an error and leave the scale as it was.
    void SetTimeScale(float scale);
    float GetTimeScale() const { return m_TimeScale; }

    // What readers see: the frame clock outside the fixed-step loop, the fixed clock inside it.
    double GetCurTime() const { return m_ActiveTime.curFrameTime; }
    float GetDeltaTime() const { return m_ActiveTime.deltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.invDeltaTime; }
    const TimeRecord& GetActiveTime() const { return m_ActiveTime; }
    const TimeRecord& GetDynamicTime() const { return m_DynamicTime; }
    const TimeRecord& GetFixedTimeRecord() const { return m_FixedTime; }
    double GetFixedTime() const { return m_FixedTime.curFrameTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.deltaTime; }
    // As a loader sets it; CheckConsistency brings it into range.
    void SetFixedDeltaTime(float fixedDeltaTime) { m_FixedTime.deltaTime = fixedDeltaTime; }
    float GetMaximumDeltaTime() const { return m_MaximumDeltaTime; }
    void SetMaximumDeltaTime(float maximumDeltaTime) { m_MaximumDeltaTime = maximumDeltaTime; }
    // True while the player loop runs a fixed step (animations pick their physics list by it).
    bool IsInsideFixedStep() const { return m_InsideFixedStep; }
    bool IsInFixedStep() const { return m_InsideFixedStep; }

    int GetFrameCount() const { return m_FrameCount; }
    int GetRenderFrameCount() const { return m_RenderFrameCount; }
    int GetSceneFrameCounter() const { return m_SceneFrameCounter; }
    void IncrementSceneFrameCounter() { ++m_SceneFrameCounter; }

    // Seconds since the last reset, on the real clock.
    double GetRealtimeSinceStartup() const;

    // The clock behind the manager; GetTimeSinceStartup unless a test installs its own.
    void SetClock(ClockFunction clock) { m_Clock = clock; }

    void DidLoad(int mode) override;
    // Clamps the fixed timestep to 0.0001..10 and keeps the maximum delta at least that large.
    void CheckConsistency() override;

    DECLARE_OBJECT_SERIALIZE(TimeManager)

private:
    void SetDynamicDelta(float deltaTime);

    TimeRecord m_FixedTime;
    TimeRecord m_DynamicTime;
    TimeRecord m_ActiveTime;
    bool m_FirstFrameAfterReset;
    bool m_FirstFrameAfterPause;
    bool m_FirstFixedFrameAfterReset;
    int m_FrameCount;
    int m_RenderFrameCount;
    int m_SceneFrameCounter;
    double m_ZeroTime;
    double m_RealtimeStartTime;
    bool m_InsideFixedStep;
    float m_TimeScale;
    float m_MaximumDeltaTime;
    ClockFunction m_Clock;
};
