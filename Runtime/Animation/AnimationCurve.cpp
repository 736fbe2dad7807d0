// Keyframed curves over float, Vector3f and Quaternionf values. Keys are kept in time order, each
// segment between two keys is a cubic Hermite polynomial, and the pre- and post-infinity modes
// decide what happens outside the key range. Components<T> lets one code path treat every value as
// an array of floats. Evaluate and SampleClamped store the polynomial coefficients of the segment
// being read in a CurveSegmentCache, so further reads in that segment only evaluate the
// polynomial. Every edit calls InvalidateCache, so coefficients from before the edit are not
// reused. The explicit instantiations at the end provide these definitions for the three value
// types.
#define OXBEL_LOG_FILE "Runtime/Animation/AnimationCurve"
#include "Runtime/Animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Segments shorter than this are computed as if this long (the float 0x38D1B717).
const float kMinimumSegmentLength = 0.0001F;
// A moved key closer than this to a neighbour keeps its old time (the float 0x3727C5AC).
const float kMoveTolerance = 0.00001F;

// Values are handled component by component. A stepped slope steps its own component of a vector, but every
// component of a rotation: a quaternion's components mean nothing alone.
template <class T> struct Components;
// With one component, stepping together or apart gives the same result.
template <> struct Components<float>
{
    static constexpr int kCount = 1;
    static constexpr bool kStepsTogether = true;
    static float* Of(float& value) { return &value; }
    static const float* Of(const float& value) { return &value; }
    static float Zero() { return 0.0F; }
};
// Each axis of a position or scale can step while the others stay smooth.
template <> struct Components<Vector3f>
{
    static constexpr int kCount = 3;
    static constexpr bool kStepsTogether = false;
    static float* Of(Vector3f& value) { return value.GetPtr(); }
    static const float* Of(const Vector3f& value) { return value.GetPtr(); }
    static Vector3f Zero() { return Vector3f(0.0F, 0.0F, 0.0F); }
};
template <> struct Components<Quaternionf>
{
    static constexpr int kCount = 4;
    static constexpr bool kStepsTogether = true;
    static float* Of(Quaternionf& value) { return value.GetPtr(); }
    static const float* Of(const Quaternionf& value) { return value.GetPtr(); }
    static Quaternionf Zero() { return Quaternionf(0.0F, 0.0F, 0.0F, 0.0F); }
};

// Whether component `component` of the segment between the two slopes is a step.
template <class T> bool IsStep(const T& outSlope, const T& inSlope, int component)
{
    const float* out = Components<T>::Of(outSlope);
    const float* in = Components<T>::Of(inSlope);
    if (!Components<T>::kStepsTogether)
        return out[component] == kInfinity || in[component] == kInfinity;
    // A single infinite component steps them all. For example, a quaternion whose outSlope.y is
    // infinite holds x, z and w as well.
    for (int i = 0; i < Components<T>::kCount; ++i)
        if (out[i] == kInfinity || in[i] == kInfinity)
            return true;
    return false;
}

template <class T> bool IsFiniteValue(const T& value)
{
    for (int i = 0; i < Components<T>::kCount; ++i)
        if (!std::isfinite(Components<T>::Of(value)[i]))
            return false;
    return true;
}

// A NaN slope would turn whole segments into NaN; it becomes 0. Infinite slopes stay: +infinity makes a step.
template <class T> bool ClampSlope(T& slope)
{
    bool isChanged = false;
    for (int i = 0; i < Components<T>::kCount; ++i)
    {
        float& component = Components<T>::Of(slope)[i];
        if (std::isnan(component))
        {
            component = 0.0F;
            isChanged = true;
        }
    }
    return isChanged;
}

// Keys with a time or value that is not a finite number break the time order that every search relies on: they
// are refused. Slopes are clamped. False for a refused key.
template <class T> bool SanitizeKey(KeyframeTpl<T>& key, bool& isClamped)
{
    // A refused key returns before its slopes are touched.
    if (!std::isfinite(key.time) || !IsFiniteValue(key.value))
        return false;
    isClamped |= ClampSlope(key.inSlope);
    isClamped |= ClampSlope(key.outSlope);
    return true;
}

// Floor-based, so negative times wrap into [0, length). Example: Repeat(-0.5, 2) = -0.5 -
// floor(-0.25) * 2 = 1.5.
float Repeat(float t, float length)
{
    return t - std::floor(t / length) * length;
}

// Goes up over [0, length] and back down over [length, 2 * length]. Example: PingPong(3, 2):
// Repeat(3, 4) = 3, |3 - 2| = 1, and 2 - 1 gives 1.
float PingPong(float t, float length)
{
    return length - std::fabs(Repeat(t, length * 2.0F) - length);
}

// Gives 0 instead of a huge value when two keys nearly share a time.
float SafeSlope(float rise, float run)
{
    return std::fabs(run) > kMoveTolerance ? rise / run : 0.0F;
}
} // namespace

// ---- Keys and caches ----

template <class T>
KeyframeTpl<T>::KeyframeTpl()
    : value(Components<T>::Zero()), inSlope(Components<T>::Zero()), outSlope(Components<T>::Zero())
{
}

template <class T>
KeyframeTpl<T>::KeyframeTpl(float keyTime, const T& keyValue)
    : time(keyTime), value(keyValue), inSlope(Components<T>::Zero()), outSlope(Components<T>::Zero())
{
}

// Start at +infinity and end at 0 leave no time between them. The segment hint goes back to the
// first key.
template <class T> void CurveSegmentCache<T>::Invalidate()
{
    segmentIndex = 0;
    startTime = kInfinity;
    endTime = 0.0F;
    for (T& coefficient : coefficients)
        coefficient = Components<T>::Zero();
}

// Horner form of c0*u^3 + c1*u^2 + c2*u + c3, with u measured from startTime.
template <class T> T CurveSegmentCache<T>::Evaluate(float time) const
{
    float u = time - startTime;
    T result = Components<T>::Zero();
    float* out = Components<T>::Of(result);
    const float* c0 = Components<T>::Of(coefficients[0]);
    const float* c1 = Components<T>::Of(coefficients[1]);
    const float* c2 = Components<T>::Of(coefficients[2]);
    const float* c3 = Components<T>::Of(coefficients[3]);
    for (int i = 0; i < Components<T>::kCount; ++i)
        out[i] = c3[i] + u * (c2[i] + u * (c1[i] + u * c0[i]));
    return result;
}

template <class T> void AnimationCurveTpl<T>::InvalidateCache()
{
    m_EvaluateCache.Invalidate();
    m_SampleCache.Invalidate();
}

// The inverted infinite range for an empty curve lets callers widen a running min/max without a
// special case.
template <class T> void AnimationCurveTpl<T>::GetRange(float& first, float& last) const
{
    if (m_Curve.empty())
    {
        first = kInfinity;
        last = -kInfinity;
        return;
    }
    first = m_Curve.front().time;
    last = m_Curve.back().time;
}

// An empty curve passes the time through unchanged.
template <class T> float AnimationCurveTpl<T>::ClampToRange(float time) const
{
    if (m_Curve.empty())
        return time;
    return std::clamp(time, m_Curve.front().time, m_Curve.back().time);
}

// ---- Segments ----

template <class T> void AnimationCurveTpl<T>::FindSegment(int hint, float time, int& left, int& right) const
{
    const int count = GetKeyCount();
    // The hint is the segment found last time. Up to three keys forward or backward are checked
    // before falling back to a binary search. Example: keys at 0, 1, 2 and 3, hint 0, time 2.5:
    // the scan stops at i = 2, because the key at 3 is later, giving left 2 and right 3.
    if (hint >= 0 && hint < count)
    {
        if (m_Curve[static_cast<size_t>(hint)].time < time)
        {
            for (int i = hint; i < hint + 3; ++i)
                if (i + 1 < count && time < m_Curve[static_cast<size_t>(i + 1)].time)
                {
                    left = i;
                    right = std::min(i + 1, count - 1);
                    return;
                }
        }
        else
        {
            for (int i = hint; i > hint - 3; --i)
                if (i >= 0 && time >= m_Curve[static_cast<size_t>(i)].time)
                {
                    left = i;
                    right = std::min(i + 1, count - 1);
                    return;
                }
        }
    }
    // left is the last key at or before time. A time at or after the last key gives left = right =
    // the last index, and a time before the first key gives left = -1.
    auto above = std::upper_bound(m_Curve.begin(), m_Curve.end(), time,
                                  [](float t, const Keyframe& key) { return t < key.time; });
    int position = static_cast<int>(above - m_Curve.begin());
    left = position - 1;
    right = std::min(position, count - 1);
}

// The coefficients make p(0) = start, p'(0) = m1, p(L) = start + delta and p'(L) = m2. Example:
// (0, 0) to (1, 1) with both slopes 0 gives c0 = -2, c1 = 3, c2 = 0 and c3 = 0, so p(0.5) = 0.5.
template <class T> void AnimationCurveTpl<T>::ComputeSegment(Cache& cache, int left, int right, float offset) const
{
    const Keyframe& from = m_Curve[static_cast<size_t>(left)];
    const Keyframe& to = m_Curve[static_cast<size_t>(right)];
    cache.segmentIndex = left;
    // The offset moves only the cached interval onto a repeated copy of the segment. The
    // coefficients are the same, because u is measured from startTime.
    cache.startTime = from.time + offset;
    cache.endTime = to.time + offset;
    float length = to.time - from.time;
    // Keeps the divisions finite when two keys share a time.
    if (length < kMinimumSegmentLength)
        length = kMinimumSegmentLength;
    const float k = 1.0F / (length * length);
    for (int i = 0; i < Components<T>::kCount; ++i)
    {
        // A stepped component zeroes c0 to c2, so it holds the left key's value across the whole
        // segment.
        const bool isStep = IsStep(from.outSlope, to.inSlope, i);
        float m1 = Components<T>::Of(from.outSlope)[i];
        float m2 = Components<T>::Of(to.inSlope)[i];
        float start = Components<T>::Of(from.value)[i];
        float delta = Components<T>::Of(to.value)[i] - start;
        float s1 = length * m1;
        float s2 = length * m2;
        float* c0 = &Components<T>::Of(cache.coefficients[0])[i];
        float* c1 = &Components<T>::Of(cache.coefficients[1])[i];
        float* c2 = &Components<T>::Of(cache.coefficients[2])[i];
        float* c3 = &Components<T>::Of(cache.coefficients[3])[i];
        *c0 = isStep ? 0.0F : ((s1 + s2 - delta - delta) * k) / length;
        *c1 = isStep ? 0.0F : (delta + delta + delta - s1 - s1 - s2) * k;
        *c2 = isStep ? 0.0F : m1;
        *c3 = start;
    }
}

// ---- Evaluation ----

template <class T> float AnimationCurveTpl<T>::Evaluate(float time, Cache& cache) const
{
    // Only component 0 is returned, so this serves scalar curves.
    if (cache.Covers(time))
        return Components<T>::Of(cache.Evaluate(time))[0];
    const int count = GetKeyCount();
    // No keys gives 0 and one key gives its value; the cache is left untouched.
    if (count < 2)
        return count == 1 ? Components<T>::Of(m_Curve[0].value)[0] : 0.0F;
    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    // Keys that all share one time leave no range to repeat or reflect over.
    if (!(last > first))
        return Components<T>::Of(time < first ? m_Curve.front().value : m_Curve.back().value)[0];
    // -1 means the time lies inside the key range.
    int mode = -1;
    if (time >= last)
    {
        if (m_PostInfinity == kInfinityConstant)
        {
            // The cache becomes an open interval from the last key onward, holding a flat
            // polynomial at the last value.
            cache.startTime = last;
            cache.endTime = kInfinity;
            cache.coefficients[0] = cache.coefficients[1] = cache.coefficients[2] = Components<T>::Zero();
            cache.coefficients[3] = m_Curve.back().value;
            return Components<T>::Of(cache.Evaluate(time))[0];
        }
        mode = m_PostInfinity;
    }
    else if (time < first)
    {
        if (m_PreInfinity == kInfinityConstant)
        {
            // The flat interval reaches from 1000 before the requested time up to the first key.
            cache.startTime = time - 1000.0F;
            cache.endTime = first;
            cache.coefficients[0] = cache.coefficients[1] = cache.coefficients[2] = Components<T>::Zero();
            cache.coefficients[3] = m_Curve.front().value;
            return Components<T>::Of(cache.Evaluate(time))[0];
        }
        mode = m_PreInfinity;
    }
    int left = 0, right = 0;
    if (mode == -1)
    {
        // The cache's previous segment serves as the search hint.
        FindSegment(cache.segmentIndex, time, left, right);
        ComputeSegment(cache, left, right, 0.0F);
        return Components<T>::Of(cache.Evaluate(time))[0];
    }
    // ComputeSegment can only shift a segment, not mirror it, so ping-pong (and any other mode) is
    // evaluated without filling the cache.
    if (mode != kInfinityRepeat)
        return EvaluateUncached(time, cache);
    // The cache covers this repetition's copy of the segment.
    float wrapped = Repeat(time - first, last - first);
    // Example: keys from 0 to 2 and time 5: wrapped = Repeat(5, 2) = 1, so the segment around 1 is
    // cached with offset 4.
    FindSegment(cache.segmentIndex, first + wrapped, left, right);
    ComputeSegment(cache, left, right, time - (first + wrapped));
    return Components<T>::Of(cache.Evaluate(time))[0];
}

template <class T> float AnimationCurveTpl<T>::WrapToKeyRange(float time) const
{
    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    // Inside the range the time comes back unchanged. A range with no length clamps to its one key
    // time.
    if ((time >= first && time <= last) || !(last > first))
        return time < first ? first : (time > last ? last : time);
    int mode = time < first ? m_PreInfinity : m_PostInfinity;
    if (mode == kInfinityConstant)
        return time < first ? first : last;
    if (mode == kInfinityPingPong)
        return first + PingPong(time - first, last - first);
    // Repeat, and any mode not handled above, wraps modulo the range length.
    return first + Repeat(time - first, last - first);
}

// Evaluates the Hermite basis on u in [0, 1] directly and writes nothing to the cache; the cache's
// segment index serves only as a hint. Keys sharing a time give u = 0, which yields the left
// value.
template <class T> float AnimationCurveTpl<T>::EvaluateUncached(float time, const Cache& cache) const
{
    float wrapped = WrapToKeyRange(time);
    int left = 0, right = 0;
    FindSegment(cache.segmentIndex, wrapped, left, right);
    const Keyframe& from = m_Curve[static_cast<size_t>(left)];
    const Keyframe& to = m_Curve[static_cast<size_t>(right)];
    const float fromValue = Components<T>::Of(from.value)[0];
    if (IsStep(from.outSlope, to.inSlope, 0))
        return fromValue;
    float length = to.time - from.time;
    float u = 0.0F, m0 = 0.0F, m1 = 0.0F;
    if (length != 0.0F)
    {
        u = (wrapped - from.time) / length;
        m0 = length * Components<T>::Of(from.outSlope)[0];
        m1 = length * Components<T>::Of(to.inSlope)[0];
    }
    float u2 = u * u;
    float u3 = u2 * u;
    return (u3 - 2.0F * u2 + u) * m0 + (2.0F * u3 - 3.0F * u2 + 1.0F) * fromValue + (u3 - u2) * m1 +
           (3.0F * u2 - 2.0F * u3) * Components<T>::Of(to.value)[0];
}

// Returns every component and clamps outside the keys to the end values, whatever the infinity
// modes are. The curve must have at least one key, because front and back are read.
template <class T> T AnimationCurveTpl<T>::SampleClamped(float time)
{
    Cache& cache = m_SampleCache;
    if (!cache.Covers(time))
    {
        const float first = m_Curve.front().time;
        const float last = m_Curve.back().time;
        cache.coefficients[0] = cache.coefficients[1] = cache.coefficients[2] = Components<T>::Zero();
        if (time > last)
        {
            cache.startTime = last;
            cache.endTime = kInfinity;
            cache.coefficients[3] = m_Curve.back().value;
        }
        else if (time < first)
        {
            cache.startTime = time - 1000.0F;
            cache.endTime = first;
            cache.coefficients[3] = m_Curve.front().value;
        }
        else
        {
            int left = 0, right = 0;
            FindSegment(cache.segmentIndex, time, left, right);
            ComputeSegment(cache, left, right, 0.0F);
        }
    }
    return cache.Evaluate(time);
}

// ---- Editing ----

template <class T> int AnimationCurveTpl<T>::AddKey(const Keyframe& newKey)
{
    // Sanitised on a copy; the caller's key stays as it was.
    Keyframe key = newKey;
    bool isClamped = false;
    if (!SanitizeKey(key, isClamped))
    {
        WarningString(Format("An animation curve key at time %g with a value that is not a finite number was refused",
                             static_cast<double>(key.time)));
        return -1;
    }
    InvalidateCache();
    auto position = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time,
                                     [](const Keyframe& existing, float t) { return existing.time < t; });
    // A key already at exactly this time makes AddKey refuse with -1. Otherwise it returns the
    // inserted index; for example, 1.5 added to keys at 0, 1 and 2 lands at index 2.
    if (position != m_Curve.end() && position->time == key.time)
        return -1;
    auto inserted = m_Curve.insert(position, key);
    return static_cast<int>(inserted - m_Curve.begin());
}

// Only component 0 is set. The neighbours are smoothed again because their slopes depend on the
// new key.
template <class T> int AnimationCurveTpl<T>::AddKeyWithSmoothing(float time, float value)
{
    Keyframe key;
    key.time = time;
    Components<T>::Of(key.value)[0] = value;
    int index = AddKey(key);
    if (index == -1)
        return -1;
    if (index > 0)
        SmoothTangents(index - 1, 0.0F);
    SmoothTangents(index, 0.0F);
    if (index + 1 < GetKeyCount())
        SmoothTangents(index + 1, 0.0F);
    return index;
}

// Removes the half-open index range [first, last).
template <class T> void AnimationCurveTpl<T>::RemoveKeys(int first, int last)
{
    InvalidateCache();
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
}

// Returns -1 unless time lies strictly inside the key range. The result is capped at count - 2 so
// that index + 1 exists. Example: for keys at 0, 1 and 2, time 1.5 gives 1, and time 1 exactly
// gives 0.
template <class T> int AnimationCurveTpl<T>::FindKeyBefore(float time) const
{
    float first = 0.0F, last = 0.0F;
    GetRange(first, last);
    if (time <= first || time >= last)
        return -1;
    auto position = std::lower_bound(m_Curve.begin(), m_Curve.end(), time,
                                     [](const Keyframe& existing, float t) { return existing.time < t; });
    int index = static_cast<int>(position - m_Curve.begin());
    return std::max(0, std::min(index - 1, GetKeyCount() - 2));
}

// Returns the key's new index. A refused key stays where it was and the old index comes back.
template <class T> int AnimationCurveTpl<T>::MoveKey(int index, Keyframe key)
{
    bool isClamped = false;
    if (!SanitizeKey(key, isClamped))
    {
        WarningString(Format("An animation curve key cannot move to time %g with a value that is not a finite number",
                             static_cast<double>(key.time)));
        return index;
    }
    const float oldTime = m_Curve[static_cast<size_t>(index)].time;
    // Removed first so the key's own old time is not counted as a neighbour.
    RemoveKeys(index, index + 1);
    const int before = FindKeyBefore(key.time);
    const int count = GetKeyCount();
    if (count > 0)
    {
        auto clamp = [count](int i) { return std::min(std::max(i, 0), count - 1); };
        // The two keys around the target, the one after them, and the last key; a time outside the
        // range clamps these to the first and last keys.
        const int neighbours[] = {clamp(before - 1), clamp(before), clamp(before + 1), count - 1};
        for (int neighbour : neighbours)
            if (std::fabs(key.time - m_Curve[static_cast<size_t>(neighbour)].time) < kMoveTolerance)
            {
                key.time = oldTime;
                break;
            }
    }
    return AddKey(key);
}

// Works on component 0 only. An end key takes the slope of its single segment. An inner key blends
// its two side slopes: weight 0 averages them, 1 takes only the slope before and -1 only the slope
// after. Example: before 2, after 4, weight 0 gives 3.
template <class T> void AnimationCurveTpl<T>::SmoothTangents(int index, float weight)
{
    const int count = GetKeyCount();
    if (count <= 1)
        return;
    auto key = [this](int i) -> Keyframe& { return m_Curve[static_cast<size_t>(i)]; };
    auto valueOf = [&key](int i) { return Components<T>::Of(key(i).value)[0]; };
    float slope = 0.0F;
    if (index == 0)
        slope = (valueOf(1) - valueOf(0)) / (key(1).time - key(0).time);
    else if (index == count - 1)
        slope = (valueOf(count - 1) - valueOf(count - 2)) / (key(count - 1).time - key(count - 2).time);
    else
    {
        float before = SafeSlope(valueOf(index) - valueOf(index - 1), key(index).time - key(index - 1).time);
        float after = SafeSlope(valueOf(index + 1) - valueOf(index), key(index + 1).time - key(index).time);
        slope = before * ((weight + 1.0F) * 0.5F) + after * ((1.0F - weight) * 0.5F);
    }
    Components<T>::Of(key(index).inSlope)[0] = slope;
    Components<T>::Of(key(index).outSlope)[0] = slope;
    InvalidateCache();
}

// Invalid keys are dropped before sorting. Keys that share a time are kept, not merged.
template <class T> void AnimationCurveTpl<T>::SetKeys(const Keyframe* keys, int count)
{
    m_Curve.assign(keys, keys + count);
    RemoveInvalidKeys();
    SortKeys();
}

template <class T> void AnimationCurveTpl<T>::RemoveInvalidKeys()
{
    InvalidateCache();
    bool isClamped = false;
    const size_t count = m_Curve.size();
    // isClamped collects the result across all keys, so one warning covers every NaN slope.
    std::erase_if(m_Curve, [&isClamped](Keyframe& key) { return !SanitizeKey(key, isClamped); });
    if (m_Curve.size() != count)
        WarningString(Format("%zu animation curve keys with a time or value that is not a finite number were dropped",
                             count - m_Curve.size()));
    if (isClamped)
        WarningString("Animation curve slopes that were NaN were set to 0");
}

template <class T> void AnimationCurveTpl<T>::SortKeys()
{
    std::sort(m_Curve.begin(), m_Curve.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    InvalidateCache();
}

template <class T> void AnimationCurveTpl<T>::SetSingleKey(const T& value)
{
    // One key at time 0 with zero slopes.
    m_Curve.assign(1, Keyframe(0.0F, value));
    InvalidateCache();
}

// Wrap mode 2 maps to repeat and 4 to ping-pong; anything else becomes constant. Reading back
// gives 8 for constant, so for example setting 1 reads back as 8.
template <class T> void AnimationCurveTpl<T>::SetPreInfinity(int wrapMode)
{
    m_PreInfinity = WrapModeToInfinity(wrapMode);
    InvalidateCache();
}

template <class T> void AnimationCurveTpl<T>::SetPostInfinity(int wrapMode)
{
    m_PostInfinity = WrapModeToInfinity(wrapMode);
    InvalidateCache();
}

template <class T> int AnimationCurveTpl<T>::GetPreInfinity() const
{
    return InfinityToWrapMode(m_PreInfinity);
}

template <class T> int AnimationCurveTpl<T>::GetPostInfinity() const
{
    return InfinityToWrapMode(m_PostInfinity);
}

// Takes the internal infinity values as they are, with no mapping from wrap modes.
template <class T> void AnimationCurveTpl<T>::SetInfinityInternal(int preInfinity, int postInfinity)
{
    m_PreInfinity = preInfinity;
    m_PostInfinity = postInfinity;
    InvalidateCache();
}

int WrapModeToInfinity(int wrapMode)
{
    if (wrapMode == 2)
        return AnimationCurve::kInfinityRepeat;
    if (wrapMode == 4)
        return AnimationCurve::kInfinityPingPong;
    return AnimationCurve::kInfinityConstant;
}

int InfinityToWrapMode(int infinity)
{
    if (infinity == AnimationCurve::kInfinityRepeat)
        return 2;
    if (infinity == AnimationCurve::kInfinityPingPong)
        return 4;
    return 8;
}

// Explicit instantiations for the three value types the template definitions here are compiled
// for.
template struct CurveSegmentCache<float>;
template struct CurveSegmentCache<Vector3f>;
template struct CurveSegmentCache<Quaternionf>;
template struct KeyframeTpl<float>;
template struct KeyframeTpl<Vector3f>;
template struct KeyframeTpl<Quaternionf>;
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
