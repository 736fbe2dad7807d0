// Loading a 65 000-vertex mesh from an asset file written by the data builder, and uploading it to the GPU (a
// loaded mesh fills its vertex buffer at once), in vertices per second: compressed and plain.
// Run: GALLIUM_DRIVER=llvmpipe ./MeshBench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "Platform/GLES/GLESContext.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"

namespace
{
// 250 × 260 = 65 000 vertices, which gives 249 × 259 × 2 = 128 982 triangles.
constexpr int kColumns = 250, kRows = 260; // 65 000 vertices

// Holds the context and device for the process; `device` stays null when no context could be made,
// and the benchmark skips on that.
struct Fixture
{
    std::unique_ptr<GLESContext> context;
    std::unique_ptr<GfxDevice> device;

    Fixture()
    {
        std::string error;
        context = GLESContext::CreateHeadless(64, 64, &error);
        if (!context)
        {
            fprintf(stderr, "no headless GL context: %s\n", error.c_str());
            return;
        }
        device.reset(GfxDevice::Create());
        // The device is installed globally before the engine classes are set up.
        SetGfxDevice(device.get());
        SetUpEngineClassesOnce();
    }
};

// A function-local static, so the GL context is created once, on first use, and shared by both
// compression arguments.
Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

// A wavy sheet with normals, UVs and colours, split into triangles.
Mesh* MakeSheet(int compression)
{
    Mesh* mesh = static_cast<Mesh*>(Produce(ClassID(Mesh), 0, nullptr, kCreateObjectDefault));
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uv;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
        {
            positions.emplace_back(column * 0.1F, std::sin(column * 0.2F) * std::cos(row * 0.3F), row * 0.1F);
            normals.push_back(Normalize(Vector3f(std::cos(column * 0.2F), 1.0F, std::sin(row * 0.3F))));
            uv.emplace_back(static_cast<float>(column) / kColumns, static_cast<float>(row) / kRows);
        }
    std::vector<uint32_t> triangles;
    for (int row = 0; row + 1 < kRows; ++row)
        for (int column = 0; column + 1 < kColumns; ++column)
        {
            // Corners of one grid cell: for row 0 and column 0, a = 0, b = 1, c = 250 and d = 251,
            // giving the triangles (0, 251, 1) and (251, 0, 250).
            const uint32_t a = static_cast<uint32_t>(row * kColumns + column), b = a + 1, c = a + kColumns, d = c + 1;
            triangles.insert(triangles.end(), {a, d, b, d, a, c});
        }
    const int count = static_cast<int>(positions.size());
    mesh->SetVertices(positions.data(), count);
    mesh->SetNormals(normals.data(), count);
    mesh->SetUV(uv.data(), count);
    mesh->SetTriangles(triangles.data(), static_cast<int>(triangles.size()), 0);
    // The benchmark argument, 1 or 0, chooses compressed or plain.
    mesh->SetMeshCompression(compression);
    return mesh;
}

void BM_LoadAndUploadMesh(benchmark::State& state)
{
    if (!GetFixture().device)
        return state.SkipWithError("no GL device");
    // The inner block destroys the source mesh, so timed loads find only what was written to the
    // scope's folder.
    DataFolderScope scope;
    {
        Mesh* sheet = MakeSheet(static_cast<int>(state.range(0)));
        DataBuilder builder;
        // WriteFiles runs only if AddObjectFrom succeeded; the object ID 1 is the one Load asks
        // for.
        const bool isBuilt = builder.AddObjectFrom("sheet.assets", "sheet", *sheet, nlohmann::json::object(), 1) &&
                             builder.WriteFiles(scope.Folder());
        // Destroyed before the possible skip, so it is freed on both paths.
        DestroySingleObject(sheet);
        if (!isBuilt)
            return state.SkipWithError(builder.GetError().c_str());
    }
    for (auto _ : state)
    {
        Mesh* mesh = dynamic_cast<Mesh*>(scope.Load("sheet.assets", 1));
        // Requires the full vertex count and at least one uploaded channel, so a timed iteration
        // without an actual upload ends the run.
        if (!mesh || mesh->GetVertexCount() != kColumns * kRows || mesh->GetUploadedChannels() == 0)
            return state.SkipWithError("the mesh did not load and upload");
        // Destroying the object and unloading the stream makes every iteration read the file again
        // rather than reuse a loaded object.
        scope.DestroyLoaded();
        scope.Manager().UnloadStream("sheet.assets");
    }
    state.counters["vertices_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kColumns * kRows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadAndUploadMesh)->Arg(1)->Arg(0)->ArgName("compression")->Unit(benchmark::kMillisecond);
} // namespace
