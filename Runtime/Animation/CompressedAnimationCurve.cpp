/*
 * Converts a rotation curve to and from its packed stored form. Compression shifts key times so
 * the earlier of 0 and the first key becomes 0, truncates them to whole hundredths and stores the
 * differences between neighbours, with values as packed quaternions and slopes as packed floats.
 * Decompression first checks that the item counts of the three packed parts agree, then sums the
 * differences back into times and rebuilds each key's slopes.
 */
#include "Runtime/Animation/CompressedAnimationCurve.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"

namespace
{
// A key's time as hundredths of a second after the curve's earliest key. Times beyond the stored range (a
// damaged clip's) are held to its end instead of overflowing the conversion.
uint32_t HundredthsAfterStart(float time, float start)
{
    const float hundredths = (time - start) * 100.0F;
    // The negated test also sends NaN to 0.
    if (!(hundredths > 0.0F))
        return 0;
    // 2^32 is the first float past the uint32 range, where the cast would be undefined.
    if (hundredths >= 4294967296.0F)
        return UINT32_MAX;
    return static_cast<uint32_t>(hundredths);
}
} // namespace

void CompressedAnimationCurve::CompressQuaternionCurve(const QuaternionCurve& source)
{
    const std::vector<KeyframeTpl<Quaternionf>>& keys = source.curve.GetKeys();
    uint32_t count = static_cast<uint32_t>(keys.size());

    // Starting at 0 keeps the base at or below 0, so a curve starting at 1.5 keeps its times while
    // one starting at -0.5 is shifted by 0.5.
    float base = 0.0F;
    for (const auto& key : keys)
        base = std::min(base, key.time);
    std::vector<uint32_t> deltas(count);
    uint32_t previous = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t hundredths = HundredthsAfterStart(keys[i].time, base);
        // Each time is truncated before differencing, so errors do not accumulate: keys at 0.257
        // and 0.5 give 25 and 50, stored as 25 then 25.
        deltas[i] = hundredths - previous;
        previous = hundredths;
    }
    m_Times.PackInts(deltas.data(), count);

    std::vector<Quaternionf> values(count);
    bool slopesAgree = true;
    for (uint32_t i = 0; i < count; ++i)
    {
        values[i] = keys[i].value;
        slopesAgree = slopesAgree && keys[i].inSlope == keys[i].outSlope;
    }
    m_Values.PackQuats(values.data(), count);

    std::vector<float> slopes;
    slopes.reserve(static_cast<size_t>(count) * (slopesAgree ? 4 : 8));
    for (const auto& key : keys)
        slopes.insert(slopes.end(), key.inSlope.GetPtr(), key.inSlope.GetPtr() + 4);
    // The out-slopes form a second block after all the in-slopes; they are not interleaved per
    // key.
    if (!slopesAgree)
        for (const auto& key : keys)
            slopes.insert(slopes.end(), key.outSlope.GetPtr(), key.outSlope.GetPtr() + 4);
    m_Slopes.PackFloats(slopes.data(), static_cast<uint32_t>(slopes.size()), 6, false);

    m_PreInfinity = source.curve.GetPreInfinityInternal();
    m_PostInfinity = source.curve.GetPostInfinityInternal();
    m_Path = source.path;
}

bool CompressedAnimationCurve::DecompressQuaternionCurve(QuaternionCurve& curve) const
{
    curve.path = m_Path;
    curve.curve.SetKeys(nullptr, 0);
    curve.curve.SetInfinityInternal(m_PreInfinity, m_PostInfinity);

    // Every count is checked against the 4 bytes a key's value takes, so a damaged count cannot ask for more
    // keys than the file holds.
    uint64_t count = m_Times.GetNumItems();
    uint64_t slopeCount = m_Slopes.GetNumItems();
    std::vector<uint32_t> deltas;
    std::vector<Quaternionf> values;
    if (m_Values.GetNumItems() != count || (slopeCount != 4 * count && slopeCount != 8 * count) ||
        !m_Times.UnpackInts(deltas) || !m_Values.UnpackQuats(values) || !m_Slopes.IsConsistent())
        return false;
    std::vector<float> slopes(static_cast<size_t>(slopeCount));
    if (slopeCount > 0 && !m_Slopes.UnpackFloats(slopes.data(), 0, -1))
        return false;

    std::vector<KeyframeTpl<Quaternionf>> keys(static_cast<size_t>(count));
    // With 8 floats per key, the out-slopes start after the 4·count in-slopes (3 keys: index 12).
    // With 4 per key, the offset is 0 and each out-slope repeats its in-slope.
    size_t outSlopes = slopeCount == 8 * count ? static_cast<size_t>(4 * count) : 0;
    uint32_t sum = 0;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        sum += deltas[i];
        // Deltas 0, 25, 25 sum to 0, 25, 50 and give times 0, 0.25 and 0.5.
        keys[i].time = static_cast<float>(0.01 * sum);
        keys[i].value = values[i];
        const float* in = &slopes[4 * i];
        const float* out = &slopes[outSlopes + 4 * i];
        keys[i].inSlope = Quaternionf(in[0], in[1], in[2], in[3]);
        keys[i].outSlope = Quaternionf(out[0], out[1], out[2], out[3]);
    }
    curve.curve.SetKeys(keys.data(), static_cast<int>(keys.size()));
    curve.curve.SetInfinityInternal(m_PreInfinity, m_PostInfinity);
    return true;
}
