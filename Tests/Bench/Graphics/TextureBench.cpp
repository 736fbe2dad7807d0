// Texture loading throughput for a 1024x1024 RGBA picture, in megabytes of pixels per second:
//   LibpngDecode        libpng's own decode of the PNG file into RGBA (the reference);
//   DecodePNG           the engine's decoder alone;
//   PNGIntoTexture      decode into a texture and upload it to the GPU;
//   TextureFromAsset    read the texture from an asset file written by the data builder and upload it.
// Run: GALLIUM_DRIVER=llvmpipe ./TextureBench
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/GLES/GLESContext.h"
#include "Platform/ImageKit/ImageCodecs.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"
#include "Tools/DataBuilder/Builder/TextureBuilder.h"

namespace
{
// The picture is always square, 1024 pixels a side, and every benchmark assumes this size.
constexpr int kSide = 1024;
// 1024 x 1024 x 4 = 4 194 304 bytes. It is computed as int64_t so that multiplying it by the
// iteration count in SetBytesProcessed cannot overflow int.
constexpr int64_t kPixelBytes = int64_t(kSide) * kSide * 4;

// A picture that compresses like a photograph: smooth gradients with a little noise.
std::vector<uint8_t> MakePicture()
{
    std::vector<uint8_t> rgba(static_cast<size_t>(kPixelBytes));
    // A fixed seed means the constructor and BM_TextureFromAsset, which both call MakePicture, get
    // identical pixels on every run.
    uint32_t noise = 12345;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            // A multiply-add step on uint32_t that wraps modulo 2^32, giving a cheap pseudo-random
            // sequence.
            noise = noise * 1664525u + 1013904223u;
            uint8_t* pixel = rgba.data() + (static_cast<size_t>(y) * kSide + x) * 4;
            // noise >> 29 keeps the top 3 bits, 0..7. The cast keeps the low eight bits, so at x =
            // 1023 a value of 255 + 3 becomes 2.
            pixel[0] = static_cast<uint8_t>(x / 4 + (noise >> 29));
            pixel[1] = static_cast<uint8_t>(y / 4 + ((noise >> 26) & 7));
            pixel[2] = static_cast<uint8_t>((x + y) / 8);
            // noise >> 30 is 0..3, so alpha stays within 252..255.
            pixel[3] = static_cast<uint8_t>(255 - (noise >> 30));
        }
    return rgba;
}

// Holds the encoded PNG and the GL objects. The PNG is encoded before the context is tried, so the
// two pure decode benchmarks run even without GL.
struct Fixture
{
    std::vector<uint8_t> png;
    std::unique_ptr<GLESContext> context;
    std::unique_ptr<GfxDevice> device;

    Fixture()
    {
        const std::vector<uint8_t> picture = MakePicture();
        // The row pitch is kSide * 4 bytes, which means tightly packed RGBA rows.
        EncodePNG(picture.data(), kSide, kSide, kSide * 4, true, png);
        std::string error;
        context = GLESContext::CreateHeadless(64, 64, &error);
        if (!context)
        {
            fprintf(stderr, "no headless GL context: %s\n", error.c_str());
            return;
        }
        device.reset(GfxDevice::Create());
        SetGfxDevice(device.get());
        // Runs only after the device is installed. Without a context the constructor returns
        // before it.
        SetUpEngineClassesOnce();
    }
};

// Built once on first use and shared by all four benchmarks, so the encoding cost is never timed.
Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_LibpngDecode(benchmark::State& state)
{
    const std::vector<uint8_t>& png = GetFixture().png;
    std::vector<uint8_t> pixels(static_cast<size_t>(kPixelBytes));
    for (auto _ : state)
    {
        // libpng's simplified API requires a zeroed png_image with its version set before it will
        // begin a read.
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, png.data(), png.size());
        image.format = PNG_FORMAT_RGBA;
        // A row stride of 0 lets libpng compute the stride from the width and format. There is no
        // colormap.
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * kPixelBytes);
}
BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond);

void BM_DecodePNG(benchmark::State& state)
{
    const std::vector<uint8_t>& png = GetFixture().png;
    std::vector<uint8_t> pixels(static_cast<size_t>(kPixelBytes));
    for (auto _ : state)
    {
        // The callback ignores the width and height it is given and returns the preallocated
        // buffer, which is sized only for this 1024x1024 picture.
        DecodePNG(png.data(), png.size(), [&](int, int) { return pixels.data(); });
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * kPixelBytes);
}
BENCHMARK(BM_DecodePNG)->Unit(benchmark::kMillisecond);

void BM_PNGIntoTexture(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    if (!fixture.device)
        return state.SkipWithError("no GL device");
    // One texture is reused for every iteration, so each round decodes and uploads again into the
    // same object.
    Texture2D* texture = CreateTestObject<Texture2D>();
    for (auto _ : state)
        LoadImageIntoTexture(*texture, fixture.png.data(), fixture.png.size());
    DestroySingleObject(texture);
    state.SetBytesProcessed(state.iterations() * kPixelBytes);
}
BENCHMARK(BM_PNGIntoTexture)->Unit(benchmark::kMillisecond);

void BM_TextureFromAsset(benchmark::State& state)
{
    if (!GetFixture().device)
        return state.SkipWithError("no GL device");
    DataFolderScope scope;
    {
        const std::vector<uint8_t> picture = MakePicture();
        nlohmann::json fields;
        std::string error;
        DataBuilder builder;
        // The && chain stops at the first failing step. Its message ends up in error or in the
        // builder's error, and both are joined for the skip.
        const bool isBuilt = MakeTexture2DFields(ImageReference(kSide, kSide, kSide * 4, kTexFormatRGBA32,
                                                                const_cast<uint8_t*>(picture.data())),
                                                 kTexFormatRGBA32, false, fields, error) &&
                             builder.AddObject("pictures.assets", "picture", "Texture2D", fields, 1) &&
                             builder.WriteFiles(scope.Folder());
        if (!isBuilt)
            return state.SkipWithError((error + builder.GetError()).c_str());
    }
    for (auto _ : state)
    {
        // Object id 1 is the id AddObject gave the texture when it was written.
        Texture2D* texture = dynamic_cast<Texture2D*>(scope.Load("pictures.assets", 1));
        if (!texture)
            return state.SkipWithError("the texture did not load");
        if (!texture->IsUploaded())
            return state.SkipWithError("the texture did not upload");
        // Each round reads the file again, as loading a level does.
        scope.DestroyLoaded();
        // The objects are destroyed before the stream is unloaded. This forces the next Load to
        // read the file from disk again instead of hitting a loaded copy.
        scope.Manager().UnloadStream("pictures.assets");
    }
    state.SetBytesProcessed(state.iterations() * kPixelBytes);
}
BENCHMARK(BM_TextureFromAsset)->Unit(benchmark::kMillisecond);
} // namespace
