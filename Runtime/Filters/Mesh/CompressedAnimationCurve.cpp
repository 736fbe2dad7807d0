// Converts a rotation curve to and from its packed stored form, and serializes that form. Compress
// turns key times into hundredth-second steps from the earliest time (or zero), packs the
// rotations, and packs the in-slopes, followed by the out-slopes only when some key's slopes
// differ. Decompress checks that the packed vectors agree in length before rebuilding the keys.
// Transfer fixes the field order of the stored form.
#define OXBEL_LOG_FILE "Runtime/Filters/Mesh/CompressedAnimationCurve"
#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"

#include <algorithm>

#include "Runtime/Animation/QuaternionCurve.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const int kSlopeBits = 6;
// Most keys a stored curve may unpack.
const uint32_t kMaxKeyCount = 1u << 20;

void AppendComponents(std::vector<float>& out, const Quaternionf& q) { out.insert(out.end(), {q.x, q.y, q.z, q.w}); }
} // namespace

void CompressedAnimationCurve::Compress(const QuaternionCurve& source)
{
    const std::vector<KeyframeQuaternion>& keys = source.curve.keys;
    const uint32_t n = static_cast<uint32_t>(keys.size());
    // The base starts at 0, so it only moves when a key time is negative. Example: times -0.5, 0
    // and 0.25 give base -0.5, hundredths 0, 50 and 75, steps 0, 50 and 25, and they come back as
    // 0, 0.5 and 0.75.
    float base = 0.0F;
    for (const KeyframeQuaternion& key : keys)
        base = std::min(base, key.time);
    std::vector<uint32_t> steps(n);
    uint32_t previous = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        // The value is truncated, not rounded, so 0.129 s becomes 12. Keys are expected in
        // ascending time, because each step is an unsigned difference from the previous key.
        const uint32_t hundredths = static_cast<uint32_t>((keys[i].time - base) * 100.0F);
        steps[i] = hundredths - previous;
        previous = hundredths;
    }
    m_Times.PackInts(steps.data(), n);

    std::vector<Quaternionf> values(n);
    std::vector<float> slopes;
    bool hasEqualSlopes = true;
    for (uint32_t i = 0; i < n; ++i)
    {
        values[i] = keys[i].value;
        AppendComponents(slopes, keys[i].inSlope);
        // Out-slopes are stored only if some key's out-slope differs from its in-slope, so the
        // slope vector holds 4 or 8 floats per key, and Decompress tells the two layouts apart by
        // that count.
        hasEqualSlopes = hasEqualSlopes && keys[i].inSlope == keys[i].outSlope;
    }
    m_Values.PackQuats(values.data(), n);
    if (!hasEqualSlopes)
        for (const KeyframeQuaternion& key : keys)
            AppendComponents(slopes, key.outSlope);
    m_Slopes.PackFloats(slopes.data(), static_cast<uint32_t>(slopes.size()), kSlopeBits, false);
    m_PreInfinity = source.curve.preInfinity;
    m_PostInfinity = source.curve.postInfinity;
    m_Path = source.path;
}

bool CompressedAnimationCurve::Decompress(QuaternionCurve& target) const
{
    std::vector<KeyframeQuaternion>& keys = target.curve.keys;
    // Keys are cleared, and the path and infinity modes set, before any check, so a rejected curve
    // still carries them.
    keys.clear();
    target.curve.preInfinity = m_PreInfinity;
    target.curve.postInfinity = m_PostInfinity;
    target.path = m_Path;
    const uint32_t n = m_Times.m_NumItems;
    // The products are taken in 64 bits, so a large stored count cannot wrap around into a match.
    const bool slopesFit = m_Slopes.IsConsistent() && (m_Slopes.m_NumItems == 4 * uint64_t(n) ||
                                                      m_Slopes.m_NumItems == 8 * uint64_t(n));
    if (n > kMaxKeyCount || !m_Times.IsConsistent() || !m_Values.IsConsistent() || m_Values.m_NumItems != n ||
        !slopesFit)
    {
        ErrorString(Format("Compressed rotation curve '%s': its stored keys do not fit together; the curve is left "
                           "without keys",
                           m_Path.c_str()));
        return false;
    }
    std::vector<uint32_t> steps(n);
    m_Times.UnpackInts(steps.data(), n);
    std::vector<Quaternionf> values(n);
    m_Values.UnpackQuats(values.data());
    std::vector<float> slopes(m_Slopes.m_NumItems);
    m_Slopes.UnpackFloats(slopes.data(), 0, -1);
    const bool hasOutSlopes = m_Slopes.m_NumItems == 8 * uint64_t(n);
    keys.resize(n);
    double time = 0.0;
    for (uint32_t i = 0; i < n; ++i)
    {
        // Times are summed in double from 0, so the first key lands at its own step, the
        // hundredths its time lay above the base.
        time += steps[i] * 0.01;
        keys[i].time = static_cast<float>(time);
        keys[i].value = values[i];
        const float* in = &slopes[4 * size_t(i)];
        // Out-slopes start after all n in-slopes; without them, each key's out-slope repeats its
        // in-slope.
        const float* out = hasOutSlopes ? &slopes[4 * (size_t(n) + i)] : in;
        keys[i].inSlope = Quaternionf(in[0], in[1], in[2], in[3]);
        keys[i].outSlope = Quaternionf(out[0], out[1], out[2], out[3]);
    }
    return true;
}

template <class TransferFunction>
void CompressedAnimationCurve::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout, which data already written depends on.
    transfer.Transfer(m_Path, "m_Path");
    transfer.Transfer(m_Times, "m_Times");
    transfer.Transfer(m_Values, "m_Values");
    transfer.Transfer(m_Slopes, "m_Slopes");
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
}

// Explicit instantiations, one for each transfer kind the class is serialized with; another
// transfer kind needs its own line.
template void CompressedAnimationCurve::Transfer(TypeTreeTransfer&);
template void CompressedAnimationCurve::Transfer(BinaryWriteTransfer&);
template void CompressedAnimationCurve::Transfer(SwappedBinaryReadTransfer&);
template void CompressedAnimationCurve::Transfer(BinaryReadTransfer&);
template void CompressedAnimationCurve::Transfer(PPtrRemapTransfer&);
