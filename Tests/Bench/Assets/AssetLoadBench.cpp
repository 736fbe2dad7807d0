// Loads every object of a generated asset file of 50 000 small objects (about 20 MB) one by one through the
// persistent manager, as references are dereferenced in a running player, against memcpy of the file's bytes.
// "vs_memcpy" is load time / memcpy time. Goal: at least one million objects per second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"

namespace
{
const int kObjectCount = 50000;
const size_t kTextBytes = 360; // with its name and counts each object stores about 390 bytes

struct GeneratedFile
{
    std::string folder;
    std::vector<unsigned char> bytes;
};

const GeneratedFile& GetGeneratedFile()
{
    static GeneratedFile file;
    if (!file.bytes.empty())
        return file;
    RegisterAllClasses();
    InitializeClassRegistry();
    char pattern[] = "/tmp/oxbel-assetbench-XXXXXX";
    file.folder = mkdtemp(pattern);
    DataBuilder builder;
    std::string text(kTextBytes, 'x');
    for (int i = 0; i < kObjectCount; ++i)
    {
        text[i % kTextBytes] = static_cast<char>('a' + i % 26);
        builder.AddObject("big.assets", "", "TextAsset", {{"m_Name", "text" + std::to_string(i)}, {"m_Script", text}});
    }
    builder.WriteFiles(file.folder);
    std::string contents;
    ReadFileToString(contents, file.folder + "/big.assets");
    file.bytes.assign(contents.begin(), contents.end());
    SetBasePath(file.folder);
    return file;
}

void LoadEveryObject(benchmark::State& state)
{
    const GeneratedFile& file = GetGeneratedFile();
    std::vector<Object*> loaded;
    loaded.reserve(kObjectCount);
    double loadSeconds = 0;
    for (auto _ : state)
    {
        auto loadStart = std::chrono::steady_clock::now();
        PathNamePersistentManager manager(2);
        for (int pathID = 1; pathID <= kObjectCount; ++pathID)
        {
            Object* object = InstanceIDToObjectLoading(manager.InstanceIDForPathAndFileID("big.assets", pathID));
            if (object)
                loaded.push_back(object);
        }
        loadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count();
        state.PauseTiming();
        if (loaded.size() != static_cast<size_t>(kObjectCount))
            state.SkipWithError("not every object loaded");
        for (Object* object : loaded)
            DestroySingleObject(object);
        loaded.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes.size()));
    state.counters["file_MB"] = static_cast<double>(file.bytes.size()) / 1e6;

    // The same bytes copied once, for the ratio.
    std::vector<unsigned char> target(file.bytes.size());
    auto start = std::chrono::steady_clock::now();
    const int kCopies = 20;
    for (int i = 0; i < kCopies; ++i)
    {
        memcpy(target.data(), file.bytes.data(), file.bytes.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    double copySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kCopies;
    state.counters["memcpy_s"] = copySeconds;
    double perLoad = loadSeconds / static_cast<double>(state.iterations());
    state.counters["objects_per_s"] = kObjectCount / perLoad;
    state.counters["vs_memcpy"] = perLoad / copySeconds;
}
} // namespace

BENCHMARK(LoadEveryObject)->Unit(benchmark::kMillisecond)->MinTime(1.0);
