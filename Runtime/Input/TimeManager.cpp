#define OXBEL_LOG_FILE "Runtime/Input/TimeManager"
#include "Runtime/Input/TimeManager.h"

#include "Runtime/Serialize/SerializeUtility.h"

#include <cmath>

#include "Runtime/Input/TimeSource.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(TimeManager)

namespace
{
const float kDefaultFixedDeltaTime = 0.02f;
// A resumed or just-reset frame advances by this, scaled.
const double kResyncStep = 0.02;
// Frames closer than this still advance by it, unscaled, so time never stands still between two frames.
const double kMinimumFrameAdvance = 1e-5;

float InverseDelta(float deltaTime)
{
    return deltaTime > 1e-5f ? 1.0f / deltaTime : 1.0f;
}
} // namespace

TimeManager::TimeManager(BaseAllocator* allocator, ObjectCreationMode mode)
    : GlobalGameManager(allocator, mode), m_FirstFrameAfterReset(true), m_FirstFrameAfterPause(true),
      m_FirstFixedFrameAfterReset(true), m_FrameCount(0), m_RenderFrameCount(0), m_SceneFrameCounter(0),
      m_ZeroTime(0.0), m_RealtimeStartTime(0.0), m_InsideFixedStep(false), m_TimeScale(1.0f),
      m_MaximumDeltaTime(1.0f / 3.0f), m_Clock(&GetTimeSinceStartup)
{
    m_FixedTime.deltaTime = kDefaultFixedDeltaTime;
    ResetTime();
}

void TimeManager::ResetTime()
{
    m_DynamicTime.curFrameTime = 0.0;
    m_FixedTime.curFrameTime = 0.0;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;
    if (IsPlayMode())
    {
        m_DynamicTime.deltaTime = static_cast<float>(kResyncStep);
        m_DynamicTime.invDeltaTime = 50.0f;
    }
    else
    {
        m_DynamicTime.deltaTime = 0.0f;
        m_DynamicTime.invDeltaTime = 0.0f;
    }
    m_ActiveTime = m_DynamicTime;
    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
    m_FirstFixedFrameAfterReset = true;
    m_ZeroTime = m_RealtimeStartTime = m_Clock();
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderFrameCount;

    if (m_FirstFrameAfterReset)
    {
        m_FirstFrameAfterReset = false;
        return;
    }
    if (m_FirstFrameAfterPause)
    {
        m_FirstFrameAfterPause = false;
        SetTime(m_DynamicTime.curFrameTime + m_TimeScale * kResyncStep);
        return;
    }

    double now = m_Clock() - m_ZeroTime;
    double elapsed = now - m_DynamicTime.curFrameTime;
    if (elapsed > m_MaximumDeltaTime)
        SetTime(m_DynamicTime.curFrameTime + m_MaximumDeltaTime * m_TimeScale);
    else if (elapsed < kMinimumFrameAdvance)
        SetTime(m_DynamicTime.curFrameTime + kMinimumFrameAdvance);
    else if (std::fabs(m_TimeScale - 1.0f) < 1e-6f)
    {
        // Unscaled: game time follows the clock exactly, without rebasing.
        m_DynamicTime.curFrameTime = now;
        SetDynamicDelta(static_cast<float>(elapsed));
    }
    else
        SetTime(m_DynamicTime.curFrameTime + m_TimeScale * elapsed);
}

void TimeManager::SetDynamicDelta(float deltaTime)
{
    m_DynamicTime.deltaTime = deltaTime;
    m_DynamicTime.invDeltaTime = InverseDelta(deltaTime);
    m_ActiveTime = m_DynamicTime;
}

void TimeManager::SetTime(double time)
{
    float deltaTime =
        time == 0.0 ? static_cast<float>(kResyncStep) : static_cast<float>(time - m_DynamicTime.curFrameTime);
    m_DynamicTime.curFrameTime = time;
    SetDynamicDelta(deltaTime);
    // Rebase the clock, so time skipped by clamping or scaling never comes back.
    m_ZeroTime = m_Clock() - time;
}

bool TimeManager::StepFixedTime()
{
    if (m_FixedTime.curFrameTime + m_FixedTime.deltaTime <= m_DynamicTime.curFrameTime || m_FirstFixedFrameAfterReset)
    {
        if (!m_FirstFixedFrameAfterReset)
            m_FixedTime.curFrameTime += m_FixedTime.deltaTime;
        m_ActiveTime = m_FixedTime;
        m_FirstFixedFrameAfterReset = false;
        m_InsideFixedStep = true;
        return true;
    }
    m_ActiveTime = m_DynamicTime;
    m_InsideFixedStep = false;
    return false;
}

void TimeManager::SetTimeScale(float scale)
{
    // NaN would compare as in range and then freeze or corrupt every clock; refuse it like too large a value.
    if (scale < 100.0f)
        m_TimeScale = scale;
    else
        ReportLogMessage("Time.timeScale is out of range. Needs to be between 0.01 and 100.", 0,
                         "Runtime/Input/TimeManager", 298, kLogModeError);
}

double TimeManager::GetRealtimeSinceStartup() const
{
    return m_Clock() - m_RealtimeStartTime;
}

void TimeManager::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // The loaders never run CheckConsistency, and a stored step of 0 or less would keep the fixed-step loop of
    // the first frame stepping for ever (and give an infinite inverse): bring the loaded values into range here.
    CheckConsistency();
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;
    // A stored scale that SetTimeScale would refuse (NaN, or so large that one frame holds more fixed steps than
    // can ever run) is refused the same way; the game runs at normal speed.
    if (!(m_TimeScale < 100.0f))
    {
        SetTimeScale(m_TimeScale);
        m_TimeScale = 1.0f;
    }
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    float& fixedDelta = m_FixedTime.deltaTime;
    // NaN from a damaged file fails both comparisons; it takes the smallest step like any too small value.
    if (!(fixedDelta >= 0.0001f))
        fixedDelta = 0.0001f;
    else if (fixedDelta > 10.0f)
        fixedDelta = 10.0f;
    if (!(m_MaximumDeltaTime >= fixedDelta))
        m_MaximumDeltaTime = fixedDelta;
}

template <class TransferFunction> void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedTime.deltaTime, "Fixed Timestep", 2048);
    transfer.Transfer(m_MaximumDeltaTime, "Maximum Allowed Timestep", 2048);
    transfer.Transfer(m_TimeScale, "m_TimeScale", 2048);
}

IMPLEMENT_OBJECT_SERIALIZE(TimeManager)
