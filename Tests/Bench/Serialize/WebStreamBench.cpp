// Decoding a 20 MB web stream (fed whole, decompressed on the stream's thread into memory blocks, every level
// published) against the LZMA decoder alone decoding the same body into one buffer. Rates are decompressed
// megabytes per second; the stream should stay within 1.2x of the decoder alone.
#include <benchmark/benchmark.h>

#include <lzma.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Serialize/OxbelWebStream.h"
#include "Tools/DataBuilder/Builder/OxbelWebWriter.h"

namespace
{
const size_t kStreamSize = 20 * 1024 * 1024;

// Game-like data: runs of words from a small vocabulary mixed with short runs of noise (about 3:1 with LZMA).
std::vector<unsigned char> GameLikeData(size_t size, unsigned int seed)
{
    static const char* const kWords[] = {
        "m_LocalPosition", "m_Name",           "GameObject",  "Transform", "0.0", "1.0",
        "m_Enabled",       "\x01\x00\x00\x00", "m_Component", "PPtr"};
    std::vector<unsigned char> data;
    data.reserve(size);
    unsigned int state = seed;
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    while (data.size() < size)
    {
        if (next() % 4 == 0)
            for (int i = 0; i < 16; ++i)
                data.push_back(static_cast<unsigned char>(next() >> 24));
        const char* word = kWords[(next() >> 16) % 10];
        data.insert(data.end(), word, word + strlen(word));
    }
    data.resize(size);
    return data;
}

// A stream of ten levels of 2 MB each.
const std::vector<unsigned char>& StreamFile()
{
    static std::vector<unsigned char> file = []
    {
        OxbelWebWriter writer;
        for (int level = 0; level < 10; ++level)
        {
            writer.AddFile("level" + std::to_string(level),
                           GameLikeData(kStreamSize / 10, static_cast<unsigned int>(level)));
            writer.EndLevel();
        }
        return writer.Write();
    }();
    return file;
}

void LzmaDecoderAlone(benchmark::State& state)
{
    const std::vector<unsigned char>& file = StreamFile();
    OxbelWebHeader header;
    ParseOxbelWebHeader(header, file.data(), file.data() + file.size());
    const unsigned char* body = file.data() + header.headerSize;
    const size_t bodySize = file.size() - header.headerSize - 13;
    size_t outputSize = 0;
    for (int i = 0; i < 4; ++i)
        outputSize |= static_cast<size_t>(body[5 + i]) << (8 * i);
    lzma_options_lzma options = {};
    options.lc = body[0] % 9;
    options.lp = body[0] / 9 % 5;
    options.pb = body[0] / 45;
    options.dict_size = body[1] | body[2] << 8 | body[3] << 16 | static_cast<uint32_t>(body[4]) << 24;
    options.ext_size_low = static_cast<uint32_t>(outputSize);
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    std::vector<unsigned char> output(outputSize);
    for (auto _ : state)
    {
        size_t consumed = 0, produced = 0;
        lzma_ret result = lzma_raw_buffer_decode(filters, nullptr, body + 13, &consumed, bodySize, output.data(),
                                                 &produced, outputSize);
        if (result != LZMA_OK || produced != outputSize)
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * outputSize));
}
BENCHMARK(LzmaDecoderAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void WebStreamDecode(benchmark::State& state)
{
    const std::vector<unsigned char>& file = StreamFile();
    for (auto _ : state)
    {
        OxbelWebStream* stream = OxbelWebStream::Create(nullptr, 0);
        stream->Retain();
        stream->Feed(file.data(), static_cast<int>(file.size()), true);
        stream->StopThread();
        if (stream->GetError() || stream->GetLevelsReady() != 10)
            state.SkipWithError("stream failed");
        stream->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreamSize));
}
BENCHMARK(WebStreamDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
