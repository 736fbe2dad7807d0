// Feeds arbitrary bytes to the reader of animation clips: plain and compressed curves, packed bit vectors and
// events. Whatever is read is sampled, written back and read again; the first byte chooses whether the second
// write compresses the rotation curves.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "Runtime/Allocator/OxbelDefaultAllocator.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/SerializeUtility.h"

namespace
{
AnimationClip& MakeClip()
{
    // The clip is built in place in default-allocator memory, so it must be released through Free,
    // which runs the destructor before returning the memory.
    void* memory = GetDefaultAllocator().Allocate(sizeof(AnimationClip));
    return *new (memory) AnimationClip(&GetDefaultAllocator(), kCreateObjectDefault);
}

void Free(AnimationClip& clip)
{
    clip.~AnimationClip();
    GetDefaultAllocator().Deallocate(&clip);
}

void Read(AnimationClip& clip, const uint8_t* data, size_t size)
{
    BlockMemoryCacher cache;
    CachedWriter writer;
    writer.InitWrite(cache);
    // BinaryReadTransfer reads from a block cache, so the input is first copied into one and then
    // read whole from offset 0.
    writer.Write(data, static_cast<int>(size));
    writer.CompleteWriting();
    BinaryReadTransfer reader;
    reader.SetupRead(cache, 0, static_cast<int>(size));
    clip.VirtualRedirectTransfer(reader);
    reader.EndRead();
}

std::vector<unsigned char> Write(AnimationClip& clip)
{
    BlockMemoryCacher cache;
    BinaryWriteTransfer writer;
    writer.SetupWrite(cache);
    clip.VirtualRedirectTransfer(writer);
    // CompleteWriting returns the serialized length, which sizes the copy out of the cache.
    int length = writer.CompleteWriting();
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    cache.DirectRead(bytes.data(), 0, length);
    return bytes;
}

// Every curve sampled over the clip's range.
void Sample(AnimationClip& clip)
{
    std::pair<float, float> range = clip.GetRange();
    // Sampling at the start, middle and end of the range exercises clamped evaluation at both
    // edges and inside the range.
    for (float t : {range.first, (range.first + range.second) * 0.5F, range.second})
    {
        for (auto& record : clip.GetRotationCurves())
            if (record.curve.GetKeyCount() > 0)
                record.curve.SampleClamped(t);
        for (auto& record : clip.GetPositionCurves())
            if (record.curve.GetKeyCount() > 0)
                record.curve.SampleClamped(t);
        for (auto& record : clip.GetFloatCurves())
            if (record.curve.GetKeyCount() > 0)
                record.curve.SampleClamped(t);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input has no selector byte and inputs above 1 MiB are dropped; the first byte picks
    // compression for the second write and the rest is clip data.
    if (size < 1 || size > (1 << 20))
        return 0;
    AnimationClip& clip = MakeClip();
    Read(clip, data + 1, size - 1);
    clip.DidLoad(kDidLoadFromMainThread);
    Sample(clip);
    clip.SetCompressed((data[0] & 1) != 0);
    std::vector<unsigned char> bytes = Write(clip);
    AnimationClip& again = MakeClip();
    Read(again, bytes.data(), bytes.size());
    again.DidLoad(kDidLoadFromMainThread);
    Sample(again);
    // A round trip must keep the rotation curve and event counts; a difference traps, so the
    // fuzzer reports the input as a crash.
    if (again.GetRotationCurves().size() != clip.GetRotationCurves().size() ||
        again.GetEvents().size() != clip.GetEvents().size())
        __builtin_trap();
    Free(again);
    Free(clip);
    return 0;
}
