// Binary read of a large float array and of 100 000 small records from data held in memory blocks (as a
// loaded file is), against memcpy of the same bytes. "vs_memcpy" is read time / memcpy time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

namespace
{
// Holds only an instance ID behind get and set accessors, next to the IsPersistentReference
// typedef and the type string the transfer is given.
struct Reference
{
    typedef void IsPersistentReference;
    int m_InstanceID = 0;
    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int id) { m_InstanceID = id; }
    static const char* GetTypeString() { return "PPtr<Object>"; }
};

// A small record of the kind scenes are full of: 32 bytes in the stream.
struct SmallRecord
{
    int m_ID = 0;
    float m_Position[3] = {};
    bool m_IsVisible = false;
    bool m_IsStatic = false;
    Reference m_Target;
    float m_Weight = 0;

    static const char* GetTypeString() { return "SmallRecord"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_Position[0], "x");
        transfer.Transfer(m_Position[1], "y");
        transfer.Transfer(m_Position[2], "z");
        transfer.Transfer(m_IsVisible, "m_IsVisible");
        transfer.Transfer(m_IsStatic, "m_IsStatic");
        // Align pads the stream after the two one-byte bools, so m_Target and m_Weight start at an
        // aligned offset.
        transfer.Align();
        transfer.Transfer(m_Target, "m_Target");
        transfer.Transfer(m_Weight, "m_Weight");
    }
};

// Serialized bytes split into the 102400-byte blocks of a file held in memory.
struct StreamImage
{
    // Each block is resized to the full block size, so the last one is zero-padded past size.
    std::vector<std::vector<unsigned char>> blocks;
    // Addresses of the blocks' buffers, taken only after every block exists; the read cache is
    // built over these.
    std::vector<unsigned char*> pointers;
    // The same bytes in one contiguous buffer, the source of the timed memcpy.
    std::vector<unsigned char> flat;
    int size = 0;
};

template <class T> StreamImage MakeImage(T& value)
{
    BlockMemoryCacher cache;
    BinaryWriteTransfer writer;
    writer.SetupWrite(cache);
    writer.Transfer(value, "Base");
    StreamImage image;
    image.size = writer.CompleteWriting();
    image.flat.resize(static_cast<size_t>(image.size));
    cache.DirectRead(image.flat.data(), 0, image.size);
    // Example: 250000 bytes in 102400-byte blocks gives starts 0, 102400 and 204800, and the last
    // block copies 45600 bytes before being padded to 102400.
    for (int start = 0; start < image.size; start += MemoryCacherReadBlocks::kBlockSize)
    {
        int bytes = std::min(MemoryCacherReadBlocks::kBlockSize, image.size - start);
        image.blocks.emplace_back(image.flat.begin() + start, image.flat.begin() + start + bytes);
        image.blocks.back().resize(MemoryCacherReadBlocks::kBlockSize);
    }
    for (auto& block : image.blocks)
        image.pointers.push_back(block.data());
    return image;
}

// Each iteration times a full read of the stream into a fresh T, then a memcpy of the same byte
// count, summing the two times separately so the counters compare them over all iterations.
template <class T> void ReadAgainstMemcpy(benchmark::State& state, T& source)
{
    StreamImage image = MakeImage(source);
    MemoryCacherReadBlocks cache(image.pointers, image.size);
    std::vector<unsigned char> copy(static_cast<size_t>(image.size));
    double readSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state)
    {
        // Declared before the first timestamp, so building the empty target is not timed, while
        // the reader's construction and setup are.
        T target;
        auto start = std::chrono::steady_clock::now();
        BinaryReadTransfer reader;
        reader.SetupRead(cache, 0, image.size);
        reader.Transfer(target, "Base");
        reader.EndRead();
        auto middle = std::chrono::steady_clock::now();
        memcpy(copy.data(), image.flat.data(), copy.size());
        // The DoNotOptimize calls keep the copy and the read target in use, so neither the memcpy
        // nor the read can be dropped.
        benchmark::DoNotOptimize(copy.data());
        auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(target);
        readSeconds += std::chrono::duration<double>(middle - start).count();
        copySeconds += std::chrono::duration<double>(end - middle).count();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * image.size);
    // Bytes per second over the summed time, divided by 1e6 for decimal megabytes.
    state.counters["read_MB_per_s"] = image.size * static_cast<double>(state.iterations()) / readSeconds / 1e6;
    state.counters["memcpy_MB_per_s"] = image.size * static_cast<double>(state.iterations()) / copySeconds / 1e6;
    // Above 1 means the read is slower than memcpy: 12 ms of reading against 3 ms of copying gives
    // 4.
    state.counters["vs_memcpy"] = readSeconds / copySeconds;
}

void BM_ReadLargeFloatArray(benchmark::State& state)
{
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i) * 0.5F;
    ReadAgainstMemcpy(state, values);
}
// 4 << 20 is 4194304 floats, 16 MiB of values before serialization.
BENCHMARK(BM_ReadLargeFloatArray)->Arg(4 << 20);

void BM_ReadSmallRecords(benchmark::State& state)
{
    // Only the ID, alternating visibility and a target ID of twice the index vary; position, the
    // static flag and weight keep their defaults.
    std::vector<SmallRecord> records(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < records.size(); ++i)
    {
        records[i].m_ID = static_cast<int>(i);
        records[i].m_IsVisible = (i & 1) != 0;
        records[i].m_Target.m_InstanceID = static_cast<int>(i * 2);
    }
    ReadAgainstMemcpy(state, records);
}
BENCHMARK(BM_ReadSmallRecords)->Arg(100000);
} // namespace
