// Loads and saves an animation clip, computes and caches the clip's time range, and tells the
// states playing it, through one process-wide callback, when it is loaded again or destroyed.
// Transfer walks the fields in a fixed order and sends rotation curves through
// TransferRotationCurves, which compresses them on write and decompresses them on read, so memory
// always holds plain curves. DidLoad drops the cached range and notifies the users with the clip.
// The destructor notifies them with null, and the user list is then cleared.
#define OXBEL_LOG_FILE "Runtime/Animation/AnimationClip"
#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>

#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(AnimationClip)

namespace
{
// The sentinel (+infinity, -infinity) is replaced at both ends by the first real min/max. GetRange
// also reads it as "not computed yet".
const std::pair<float, float> kRangeUnknown{kInfinity, -kInfinity};

AnimationClip::UsersCallback gUsersCallback = nullptr;

// An empty curve reports (+infinity, -infinity) from its GetRange, so it leaves the range
// unchanged.
template <class Curves> void WidenByCurves(Curves& curves, std::pair<float, float>& range)
{
    for (auto& record : curves)
    {
        float first = 0.0F, last = 0.0F;
        record.curve.GetRange(first, last);
        range.first = std::min(range.first, first);
        range.second = std::max(range.second, last);
    }
}
} // namespace

AnimationClip::AnimationClip(BaseAllocator* allocator, ObjectCreationMode mode) : NamedObject(allocator, mode) {}

AnimationClip::~AnimationClip()
{
    // A null notification lets the callback detach every state; NotifyUsers then empties the list.
    NotifyUsers(nullptr);
}

void AnimationClip::SetUsersCallback(UsersCallback callback)
{
    gUsersCallback = callback;
}

void AnimationClip::NotifyUsers(AnimationClip* clip)
{
    if (gUsersCallback)
        gUsersCallback(clip, m_Users);
    // Without a callback nobody can be in the list; with one, a null notification must leave it empty.
    if (!clip)
        ListNode::ClearList(m_Users);
}

void AnimationClip::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // Reset so the next GetRange recomputes the range from the curves just loaded.
    m_CachedRange = kRangeUnknown;
    NotifyUsers(this);
}

std::pair<float, float> AnimationClip::GetRange()
{
    if (m_CachedRange != kRangeUnknown)
        return m_CachedRange;
    std::pair<float, float> range = kRangeUnknown;
    WidenByCurves(m_RotationCurves, range);
    WidenByCurves(m_PositionCurves, range);
    WidenByCurves(m_ScaleCurves, range);
    WidenByCurves(m_FloatCurves, range);
    // Only the first and last events are read, so this relies on m_Events being in time order.
    if (!m_Events.empty())
    {
        range.first = std::min(range.first, m_Events.front().time);
        range.second = std::max(range.second, m_Events.back().time);
    }
    // The range is still the sentinel only when no curve has a key and there are no events. For
    // example, a clip holding only empty curves answers (0, 1).
    if (range == kRangeUnknown)
        range = {0.0F, 1.0F};
    m_CachedRange = range;
    return range;
}

void AnimationClip::CompressRotationCurves(const QuaternionCurves& curves, std::vector<CompressedAnimationCurve>& out,
                                           const char* clipName, int instanceID)
{
    // One output entry per input curve, at the same index.
    out.assign(curves.size(), CompressedAnimationCurve());
    bool reported = false;
    for (size_t i = 0; i < curves.size(); ++i)
    {
        const auto& keys = curves[i].curve.GetKeys();
        // The small tolerance below 0 lets keys that are only slightly negative through. The flag
        // limits the report to one per call.
        if (!reported && !keys.empty() && keys.front().time < -0.00001F)
        {
            ReportLogMessageString(
                Format("Animation Clip %s contains negative time keys. This may cause your animation "
                       "to look wrong, as negative time keys are not supported in compressed "
                       "animation clips!",
                       clipName),
                0, OXBEL_LOG_FILE, 994, kLogModeLog, instanceID);
            reported = true;
        }
        out[i].CompressQuaternionCurve(curves[i]);
    }
}

void AnimationClip::DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed)
{
    // Sized to match, so index i of the compressed array fills index i here. Each failed entry
    // gets its own error, and the remaining curves still decompress.
    m_RotationCurves.assign(compressed.size(), QuaternionCurve());
    for (size_t i = 0; i < compressed.size(); ++i)
    {
        if (!compressed[i].DecompressQuaternionCurve(m_RotationCurves[i]))
            ReportLogMessageString(Format("Animation clip '%s': the compressed rotation curve '%s' is damaged (its key "
                                          "count disagrees with its values, slopes or bit sizes); it plays no keys",
                                          GetName(), compressed[i].GetPath().c_str()),
                                   0, OXBEL_LOG_FILE, __LINE__, kLogModeError, GetInstanceID());
    }
}

// Only one of the two stored arrays holds curves: the plain one, or the compressed one when m_Compressed is set.
// Reading keeps the plain form in memory either way; writing compresses again.
template <class TransferFunction> void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    std::vector<CompressedAnimationCurve> compressed;
    // When reading a compressed clip, the stored plain array goes into a discarded vector, so
    // m_RotationCurves is filled only by decompression.
    if constexpr (TransferFunction::IsReading())
    {
        QuaternionCurves ignored;
        transfer.Transfer(m_Compressed ? ignored : m_RotationCurves, "m_RotationCurves", 1);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", 1);
        if (m_Compressed)
            DecompressRotationCurves(compressed);
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        // When writing a compressed clip, an empty plain array is stored next to a fresh
        // compression of the curves held in memory.
        QuaternionCurves empty;
        if (m_Compressed)
            CompressRotationCurves(m_RotationCurves, compressed, GetName(), GetInstanceID());
        transfer.Transfer(m_Compressed ? empty : m_RotationCurves, "m_RotationCurves", 1);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", 1);
    }
    else
    {
        // Transfer functions that neither read nor write see the plain curves and an empty
        // compressed array.
        transfer.Transfer(m_RotationCurves, "m_RotationCurves", 1);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", 1);
    }
}

template <class TransferFunction> void AnimationClip::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    Super::Transfer(transfer);
    // m_Compressed must come before the rotation curves, because TransferRotationCurves branches
    // on it while reading. Align follows the single bool.
    transfer.Transfer(m_Compressed, "m_Compressed", 16);
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", 1);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", 1);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", 1);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Events, "m_Events", 1);
}

IMPLEMENT_OBJECT_SERIALIZE(AnimationClip)
