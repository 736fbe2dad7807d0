#pragma once
#include <cstdint>
#include <vector>

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"

// One key of a curve: the value at a time and the slopes (value per second) arriving and leaving. A slope of
// +infinity makes the segment on that side a step.
template <class T> struct KeyframeTpl
{
    float time = 0.0F;
    T value;
    T inSlope;
    T outSlope;

    KeyframeTpl();
    // Both slopes 0.
    KeyframeTpl(float time, const T& value);
    bool operator==(const KeyframeTpl& other) const
    {
        return time == other.time && value == other.value && inSlope == other.inSlope && outSlope == other.outSlope;
    }

    // Bytes one key takes in a file: what a stored key count is checked against before keys are allocated.
    static constexpr int kMinimumStoredBytes = static_cast<int>(sizeof(float) + 3 * sizeof(T));
    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};

// The cubic of the segment evaluated last: value = c3 + u(c2 + u(c1 + u c0)), u = t - startTime, valid for
// startTime <= t < endTime. Invalid while startTime is +infinity.
template <class T> struct CurveSegmentCache
{
    int segmentIndex;
    float startTime;
    float endTime;
    T coefficients[4];

    CurveSegmentCache() { Invalidate(); }
    void Invalidate();
    bool Covers(float time) const { return startTime <= time && time < endTime; }
    T Evaluate(float time) const;
};

// A keyframed curve with cubic Hermite segments, for float, Vector3f and Quaternionf values. Float curves also
// define what lies before the first and after the last key (the infinity modes). Each curve caches the segment
// it evaluated last, so evaluating it writes it: one curve must not be evaluated on two threads at once, and a
// thread that shares a curve's keys evaluates with a cache of its own (the Evaluate taking one).
// Owned by its holder (a clip, an audio source, a script's curve object).
template <class T> class AnimationCurveTpl
{
public:
    typedef KeyframeTpl<T> Keyframe;
    typedef CurveSegmentCache<T> Cache;

    // Infinity modes as stored; scripts see them as wrap modes (WrapModeToInfinity, InfinityToWrapMode).
    enum
    {
        kInfinityPingPong = 0,
        kInfinityRepeat = 1,
        kInfinityConstant = 2,
    };

    // Float curves: the value at time, through the infinity modes.
    float Evaluate(float time) { return Evaluate(time, m_EvaluateCache); }
    // The same with the caller's cache instead of the curve's; the curve itself is only read.
    float Evaluate(float time, Cache& cache) const;
    // The value at time held at the first and last key; needs at least one key.
    T SampleClamped(float time);
    // (first key time, last key time); (+infinity, -infinity) without keys.
    void GetRange(float& first, float& last) const;
    // The time clamped into the key range; unchanged without keys.
    float ClampToRange(float time) const;

    // Float curves. AddKey answers the new key's index, or -1 when a key of exactly that time exists.
    int AddKey(const Keyframe& key);
    int AddKeyWithSmoothing(float time, float value);
    void RemoveKeys(int first, int last);
    int MoveKey(int index, Keyframe key);
    int FindKeyBefore(float time) const;
    void SmoothTangents(int index, float weight);
    // Replaces all keys, sorted by time. Keys whose time or value is not a finite number are dropped, slopes that
    // are NaN become 0 (reported); AddKey and MoveKey refuse such keys the same way.
    void SetKeys(const Keyframe* keys, int count);
    // Drops and clamps as SetKeys does; a read curve goes through it, so the keys stay searchable.
    void RemoveInvalidKeys();
    void SortKeys();
    // Script wrap codes in and out.
    void SetPreInfinity(int wrapMode);
    void SetPostInfinity(int wrapMode);
    int GetPreInfinity() const;
    int GetPostInfinity() const;
    int GetPreInfinityInternal() const { return m_PreInfinity; }
    int GetPostInfinityInternal() const { return m_PostInfinity; }
    void SetInfinityInternal(int preInfinity, int postInfinity);

    void InvalidateCache();
    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const Keyframe& GetKey(int index) const { return m_Curve[static_cast<size_t>(index)]; }
    const std::vector<Keyframe>& GetKeys() const { return m_Curve; }
    // Replaces all keys with one key of that value at time 0.
    void SetSingleKey(const T& value);
    const Cache& GetEvaluateCache() const { return m_EvaluateCache; }
    bool HasSameKeysAndModes(const AnimationCurveTpl& other) const
    {
        return m_Curve == other.m_Curve && m_PreInfinity == other.m_PreInfinity &&
               m_PostInfinity == other.m_PostInfinity;
    }

    static const char* GetTypeString() { return "AnimationCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void FindSegment(int hint, float time, int& left, int& right) const;
    void ComputeSegment(Cache& cache, int left, int right, float offset) const;
    float EvaluateUncached(float time, const Cache& cache) const;
    float WrapToKeyRange(float time) const;

    Cache m_EvaluateCache;
    Cache m_SampleCache;
    std::vector<Keyframe> m_Curve;
    int m_PreInfinity = kInfinityConstant;
    int m_PostInfinity = kInfinityConstant;
};

template <class T> template <class TransferFunction> void AnimationCurveTpl<T>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_Curve, "m_Curve", 1);
    transfer.Transfer(m_PreInfinity, "m_PreInfinity", 1);
    transfer.Transfer(m_PostInfinity, "m_PostInfinity", 1);
    if (transfer.IsReading())
        RemoveInvalidKeys();
}

typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> AnimationCurveVector3;
typedef AnimationCurveTpl<Quaternionf> AnimationCurveQuaternion;
typedef KeyframeTpl<float> Keyframe;

// Script wrap codes and stored infinity modes: 2 (loop) is repeat, 4 (ping-pong) ping-pong, anything else
// constant; and back, constant reading as 8 (clamp forever).
int WrapModeToInfinity(int wrapMode);
int InfinityToWrapMode(int infinity);

extern template struct KeyframeTpl<float>;
extern template struct KeyframeTpl<Vector3f>;
extern template struct KeyframeTpl<Quaternionf>;
extern template struct CurveSegmentCache<float>;
extern template struct CurveSegmentCache<Vector3f>;
extern template struct CurveSegmentCache<Quaternionf>;
extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;
