// Skinning 10 000 vertices with four weights each, in nanoseconds per vertex (the "time per vertex" counter): the
// per-frame layout (position, normal, one UV; packed routine) and the bounds pass (portable kernel).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Filters/Deformation/SkinGeneric.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Quaternionf.h"

namespace
{
// Eight floats per vertex: position (3), normal (3) and UV (2), so the stride is 32 bytes, normals
// start at byte 12 and the 8 UV bytes at byte 24 are copied through.
constexpr int kVertices = 10000, kBones = 32, kFloatsPerVertex = 8;

void SkinTenThousandVertices(benchmark::State& state)
{
    const bool withBounds = state.range(0) != 0;
    // A fixed seed gives the same vertices, bones and influences on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1, 1);
    std::uniform_int_distribution<int> bone(0, kBones - 1);
    std::vector<float> source(kVertices * kFloatsPerVertex), out(source.size());
    for (float& f : source)
        f = value(random);
    std::vector<BoneInfluence> influences(kVertices);
    for (BoneInfluence& influence : influences)
        for (int i = 0; i < 4; ++i)
        {
            // Four equal weights of 0.25 sum to 1 for every vertex.
            influence.weight[i] = 0.25F;
            influence.boneIndex[i] = bone(random);
        }
    std::vector<Matrix4x4f> bones(kBones), bindPoses(kBones);
    for (int b = 0; b < kBones; ++b)
    {
        bones[b].SetTR(Vector3f(value(random), value(random), value(random)),
                       AxisAngleToQuaternion(Vector3f::yAxis, value(random)));
        bindPoses[b].SetIdentity();
    }
    AABB bounds;
    SkinMeshInfo info;
    info.rootMatrix.SetIdentity();
    info.boneMatrices = bones.data();
    info.bindPoses = bindPoses.data();
    info.boneCount = kBones;
    info.bonesPerVertex = 4;
    info.influences = influences.data();
    info.inVertices = source.data();
    info.outVertices = out.data();
    info.inStride = info.outStride = kFloatsPerVertex * 4;
    info.normalOffset = 12;
    info.copyOffset = 24;
    info.copySize = 8;
    info.skinNormals = true;
    info.vertexCount = kVertices;
    // A null `bounds` leaves out the bounds pass; the argument chooses which form is timed.
    info.bounds = withBounds ? &bounds : nullptr;
    for (auto _ : state)
    {
        DeformSkinnedMesh(info);
        benchmark::DoNotOptimize(out.data());
    }
    // kIsRate | kInvert turns vertices per second into seconds per vertex: 100 µs per iteration is
    // 10 ns per vertex.
    state.counters["time per vertex"] = benchmark::Counter(static_cast<double>(state.iterations()) * kVertices,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(SkinTenThousandVertices)->Arg(0)->Arg(1)->ArgName("bounds");
} // namespace
