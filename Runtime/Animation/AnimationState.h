#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Utilities/ListNode.h"

class Animation;
class AnimationClip;

// Wrap codes of clips, components and states.
enum WrapMode
{
    kWrapDefault = 0,
    kWrapOnce = 1,
    kWrapLoop = 2,
    kWrapPingPong = 4,
    kWrapHold = 8,
};

// The playback record of one clip inside one Animation component: time, wrap, weight and fade, the cursor of the
// next event, and the clip curve driving each bound value of the owner. Owned by its Animation; not an engine
// object. Scripts reach it through a tracked-reference wrapper, whose handle is the record's first word. Main
// thread only.
class AnimationState
{
public:
    enum DirtyFlags
    {
        kRebindDirty = 1,
        kResortDirty = 2,
    };
    // What an update did to the state, or to its owner through an event function.
    enum class UpdateResult
    {
        Playing,
        Stopped,       // stopped itself (a fade that stops when done ended)
        OwnerDestroyed // an event function destroyed the owning component: nothing may be touched any more
    };
    // One slot per bound value of the owner: the clip curve (AnimationCurve, AnimationCurveVector3 or
    // AnimationCurveQuaternion, by the value's type) or null. Clones share their source's slots until a rebind.
    typedef std::vector<void*> CurveSlots;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone);

    // t within the clip range by mode; other codes (and the default mode) leave t as it is.
    static float WrapTime(float t, std::pair<float, float> range, int mode);

    void SetTime(float time);
    double GetTime() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    void SetWrapMode(int mode);
    int GetWrapMode() const { return m_WrapMode; }
    // Enabling after a pause starts from the current time, so the state does not jump by the paused time.
    void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled; }
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    void SetupFade(float target, float length, bool stopWhenFaded);
    void SetWeightImmediate(float weight, bool stopWhenFaded);
    void SetAutoFadeOutLength(float length) { m_AutoFadeOutLength = length; }
    bool IsFading() const { return m_Fading; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    // Disables, rewinds to 0 and drops the fade; an enabled self-destroying clone becomes pending destruction.
    void Stop();

    // Advances to globalTime, firing the clip's events on the owner's game object.
    UpdateResult UpdateAnimation(double globalTime, Animation& owner);
    // Around the blend of the update in which the state stopped itself: it counts once more, at its stop pose.
    void SetupUnstoppedState();
    void CleanupUnstoppedState();

    void AllocateCurves(int count);
    void ReleaseCurves() { m_Curves.reset(); }
    void ShareCurvesWith(const AnimationState& source) { m_Curves = source.m_Curves; }
    void* GetCurve(int index) const { return (*m_Curves)[static_cast<size_t>(index)]; }
    void SetCurve(int index, void* curve) { (*m_Curves)[static_cast<size_t>(index)] = curve; }
    bool HasCurves() const { return m_Curves != nullptr; }

    // The clip notification: refreshes range and event flag (null: drops the clip) and asks for a rebind.
    static void OnClipChanged(AnimationClip* clip, ListHead& users);

    const std::string& GetName() const { return m_Name; }
    const std::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const std::string& name) { m_ParentName = name; }
    bool IsClone() const { return m_IsClone; }
    AnimationClip* GetClip() const { return m_Clip; }
    std::pair<float, float> GetClipRange() const { return m_ClipRange; }
    float GetStopTime() const { return m_StopTime; }
    bool GetAutoDestroy() const { return m_AutoDestroy; }
    void SetAutoDestroy(bool autoDestroy) { m_AutoDestroy = autoDestroy; }
    bool IsDestroyPending() const { return m_DestroyPending; }
    void SetDestroyPending() { m_DestroyPending = true; }
    int GetDirtyFlags() const { return m_DirtyFlags; }
    void ClearDirtyFlags() { m_DirtyFlags = 0; }
    int GetEventIndex() const { return m_EventIndex; }

private:
    // false when an event function moved this state's cursor; ownerDestroyed when it destroyed the owner.
    bool FireEvents(float endTime, bool forward, Animation& owner, bool& ownerDestroyed);
    bool FireEventsAcrossTurn(float turnTime, bool forward, int restartIndex, float endTime, Animation& owner,
                              bool& ownerDestroyed);
    void UpdateStopTime();
    float AdvanceLoop(float local, double previousTime, Animation& owner, bool& ownerDestroyed);
    float AdvancePingPong(float local, double previousTime, Animation& owner, bool& ownerDestroyed);
    bool UpdateFading(float deltaTime);

    // The managed wrapper's strong handle; the first word, as tracked-reference wrappers expect.
    uint32_t m_ScriptHandle = 0;
    std::string m_Name;
    std::string m_ParentName;
    AnimationClip* m_Clip = nullptr;
    std::pair<float, float> m_ClipRange{0.0F, 0.0F};
    double m_Time = 0.0;
    double m_LastGlobalTime = 0.0;
    float m_WrappedTime = 0.0F;
    float m_StoppedWrappedTime = 0.0F;
    float m_Weight = 0.0F;
    float m_SavedWeight = 0.0F;
    float m_StopTime = 0.0F;
    float m_FadeTarget = 0.0F;
    float m_FadeSpeed = 0.0F;
    float m_AutoFadeOutLength = 0.0F;
    int m_WrapMode = kWrapDefault;
    int m_EventIndex = -10;
    int m_DirtyFlags = kRebindDirty | kResortDirty;
    bool m_IsClone = false;
    bool m_HasEvents = false;
    bool m_Enabled = false;
    bool m_Fading = false;
    bool m_StopWhenFaded = false;
    bool m_AutoFadeOutStarted = false;
    bool m_AutoDestroy = false;
    bool m_DestroyPending = false;
    std::shared_ptr<CurveSlots> m_Curves;
    ListNode m_UserNode;
};
