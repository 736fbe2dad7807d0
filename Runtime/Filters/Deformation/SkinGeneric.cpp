#include "Runtime/Filters/Deformation/SkinGeneric.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Geometry/AABB.h"

namespace
{
// Where a kernel finds the parts of a vertex.
enum SkinLayout
{
    kLayoutNoNormals,      // position, copied words
    kLayoutFixed,          // position, normal at 12, 8 bytes copied from 24
    kLayoutFixedTangent,   // as fixed, with a tangent
    kLayoutGeneral,        // position, normal, copied words at the record's offsets
    kLayoutGeneralTangent, // as general, with a tangent
};

template <int Bones> constexpr int kInfluenceSize = Bones == 1 ? 4 : Bones == 2 ? 16 : 32;

// A blended bone matrix, column-major like Matrix4x4f. Only the upper three rows are used; the fourth is carried
// along so that every step works on whole columns of four, which the compiler turns into vector operations.
struct Blend
{
    float m[16];
};

// The blend of the vertex's bone matrices, weights used as stored.
template <int Bones> inline Blend BlendBones(const Matrix4x4f* palette, const uint8_t* influence)
{
    Blend out;
    if constexpr (Bones == 1)
    {
        int32_t bone;
        std::memcpy(&bone, influence, sizeof(bone));
        std::memcpy(out.m, palette[bone].m_Data, sizeof(out.m));
    }
    else
    {
        using Record = std::conditional_t<Bones == 2, BoneInfluence2, BoneInfluence>;
        Record record;
        std::memcpy(&record, influence, sizeof(record));
        const float* first = palette[record.boneIndex[0]].m_Data;
        for (int e = 0; e < 16; ++e)
            out.m[e] = record.weight[0] * first[e];
        for (int i = 1; i < Bones; ++i)
        {
            const float* matrix = palette[record.boneIndex[i]].m_Data;
            for (int e = 0; e < 16; ++e)
                out.m[e] += record.weight[i] * matrix[e];
        }
    }
    return out;
}

// Both transforms compute all four rows, so that every step works on whole columns. Where a kernel knows that
// another field of the vertex follows and is written after it, it stores all four floats: the fourth lands in that
// field and is overwritten. Storing only three lets the compiler narrow the columns to three rows, which it turns
// into scalar code at a third of the speed.
inline void TransformPoint(const Blend& b, const float* p, float* out)
{
    for (int r = 0; r < 4; ++r)
        out[r] = b.m[r] * p[0] + b.m[4 + r] * p[1] + b.m[8 + r] * p[2] + b.m[12 + r];
}

inline void TransformDirection(const Blend& b, const float* d, float* out)
{
    for (int r = 0; r < 4; ++r)
        out[r] = b.m[r] * d[0] + b.m[4 + r] * d[1] + b.m[8 + r] * d[2];
}

// A transformed field: all four floats when the next field is written afterwards, else only its three.
template <bool Wide> inline void StoreField(uint8_t* destination, const float* value)
{
    std::memcpy(destination, value, Wide ? 4 * sizeof(float) : 3 * sizeof(float));
}

struct Bounds
{
    Vector3f minimum{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::infinity()};
    Vector3f maximum{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                     -std::numeric_limits<float>::infinity()};

    void Add(const float* p)
    {
        minimum = Min(minimum, Vector3f(p[0], p[1], p[2]));
        maximum = Max(maximum, Vector3f(p[0], p[1], p[2]));
    }
};

// The portable kernels: one instance per bone count, layout and bounds, so the loop tests only its end.
template <int Bones, int Layout, bool WithBounds> void SkinGeneric(const SkinMeshInfo& info, Bounds& bounds)
{
    constexpr bool kIsFixed = Layout == kLayoutFixed || Layout == kLayoutFixedTangent;
    constexpr bool kHasNormal = Layout != kLayoutNoNormals;
    constexpr bool kHasTangent = Layout == kLayoutFixedTangent || Layout == kLayoutGeneralTangent;
    const int normalOffset = kIsFixed ? 12 : info.normalOffset;
    const int copyOffset = kIsFixed ? 24 : info.copyOffset;
    const size_t copySize = kIsFixed ? 8 : static_cast<size_t>(info.copySize);
    const uint8_t* source = static_cast<const uint8_t*>(info.inVertices);
    const uint8_t* influence = static_cast<const uint8_t*>(info.influences);
    uint8_t* destination = static_cast<uint8_t*>(info.outVertices);
    // With the fixed layout the position is followed by the normal and the normal by the copied words.
    constexpr bool kWide = kIsFixed;
    for (int i = 0; i < info.vertexCount; ++i)
    {
        const Blend blend = BlendBones<Bones>(info.palette, influence);
        float in[3], normalIn[3], tangentIn[4];
        std::memcpy(in, source, sizeof(in));
        if constexpr (kHasNormal)
            std::memcpy(normalIn, source + normalOffset, sizeof(normalIn));
        if constexpr (kHasTangent)
            std::memcpy(tangentIn, source + info.tangentOffset, sizeof(tangentIn));
        float position[4], normal[4], tangent[4];
        TransformPoint(blend, in, position);
        StoreField<kWide>(destination, position);
        if constexpr (kHasNormal)
        {
            TransformDirection(blend, normalIn, normal);
            StoreField<kWide>(destination + normalOffset, normal);
        }
        std::memcpy(destination + copyOffset, source + copyOffset, copySize);
        if constexpr (kHasTangent)
        {
            // The tangent's fourth float (its sign) is copied over the computed one.
            TransformDirection(blend, tangentIn, tangent);
            tangent[3] = tangentIn[3];
            StoreField<true>(destination + info.tangentOffset, tangent);
        }
        if constexpr (WithBounds)
            bounds.Add(position);
        source += info.inStride;
        destination += info.outStride;
        influence += kInfluenceSize<Bones>;
    }
}

template <int Layout, bool WithBounds> void RunSkinGeneric(const SkinMeshInfo& info, Bounds& bounds)
{
    switch (info.bonesPerVertex)
    {
    case 1:
        SkinGeneric<1, Layout, WithBounds>(info, bounds);
        break;
    case 2:
        SkinGeneric<2, Layout, WithBounds>(info, bounds);
        break;
    default:
        SkinGeneric<4, Layout, WithBounds>(info, bounds);
        break;
    }
}

// A packed-layout routine: source and output both step by the packed vertex size.
template <int Bones, bool WithNormals, int Words>
void SkinPacked(const Matrix4x4f* palette, const void* sourceStart, const void* sourceEnd, const void* influences,
                void* out)
{
    constexpr int kStride = (WithNormals ? 24 : 12) + 4 * Words;
    const uint8_t* source = static_cast<const uint8_t*>(sourceStart);
    const uint8_t* influence = static_cast<const uint8_t*>(influences);
    uint8_t* destination = static_cast<uint8_t*>(out);
    constexpr int kCopyOffset = WithNormals ? 24 : 12;
    do
    {
        const Blend blend = BlendBones<Bones>(palette, influence);
        // Each wide store reaches into the field written after it: the normal, then the copied words (two or four).
        float in[kStride / 4];
        std::memcpy(in, source, kStride);
        float position[4], normal[4];
        TransformPoint(blend, in, position);
        StoreField<true>(destination, position);
        if constexpr (WithNormals)
        {
            TransformDirection(blend, in + 3, normal);
            StoreField<true>(destination + 12, normal);
        }
        std::memcpy(destination + kCopyOffset, in + kCopyOffset / 4, 4 * Words);
        source += kStride;
        destination += kStride;
        influence += kInfluenceSize<Bones>;
    } while (source < static_cast<const uint8_t*>(sourceEnd));
}

// Which kernel the record asks for (bounds, normals, fixed layout, tangents, in that order).
bool RunKernel(const SkinMeshInfo& info, Bounds& bounds)
{
    const int bones = info.bonesPerVertex;
    if ((bones != 1 && bones != 2 && bones != 4) || info.vertexCount <= 0)
        return false;
    const bool isFixed = info.copyOffset == 24 && info.copySize == 8;
    const int layout = !info.skinNormals ? kLayoutNoNormals
                       : isFixed         ? (info.skinTangents ? kLayoutFixedTangent : kLayoutFixed)
                                         : (info.skinTangents ? kLayoutGeneralTangent : kLayoutGeneral);
    if (!info.bounds && layout != kLayoutFixedTangent && layout != kLayoutGeneralTangent &&
        SkinVerticesVFPDispatch(info, isFixed && info.skinNormals ? 2 : info.copySize / 4, info.skinNormals))
        return true;
    auto run = [&](auto withBounds)
    {
        constexpr bool kWithBounds = decltype(withBounds)::value;
        switch (layout)
        {
        case kLayoutNoNormals:
            RunSkinGeneric<kLayoutNoNormals, kWithBounds>(info, bounds);
            break;
        case kLayoutFixed:
            RunSkinGeneric<kLayoutFixed, kWithBounds>(info, bounds);
            break;
        case kLayoutFixedTangent:
            RunSkinGeneric<kLayoutFixedTangent, kWithBounds>(info, bounds);
            break;
        case kLayoutGeneral:
            RunSkinGeneric<kLayoutGeneral, kWithBounds>(info, bounds);
            break;
        default:
            RunSkinGeneric<kLayoutGeneralTangent, kWithBounds>(info, bounds);
            break;
        }
    };
    if (info.bounds)
        run(std::true_type());
    else
        run(std::false_type());
    return true;
}
} // namespace

void DeformSkinnedMesh(SkinMeshInfo info)
{
    std::vector<Matrix4x4f> palette(static_cast<size_t>(info.boneCount > 0 ? info.boneCount : 0));
    MultiplyMatrixArrayWithBase4x4(&info.rootMatrix, info.boneMatrices, info.bindPoses, palette.data(), info.boneCount);
    info.palette = palette.data();
    Bounds bounds;
    const bool skinned = RunKernel(info, bounds);
    if (!info.bounds)
        return;
    // Nothing skinned (an unsupported bone count) gives an empty box, never one from infinite limits.
    if (!skinned)
        info.bounds->SetCenterAndExtent(Vector3f::zero, Vector3f::zero);
    else
        info.bounds->SetCenterAndExtent((bounds.minimum + bounds.maximum) * 0.5F,
                                        (bounds.maximum - bounds.minimum) * 0.5F);
}

bool SkinVerticesVFPDispatch(const SkinMeshInfo& info, int words, bool withNormals)
{
    using Routine = void (*)(const Matrix4x4f*, const void*, const void*, const void*, void*);
    // [bones 1, 2, 4][no normals, normals][2 words, 4 words]
    static constexpr Routine kRoutines[3][2][2] = {
        {{&s_SkinVertices_NoNormals_VFP, &s_SkinVertices_NoNormals_Copy4Ints_VFP},
         {&s_SkinVertices_VFP, &s_SkinVertices_Copy4Ints_VFP}},
        {{&s_SkinVertices2Bones_NoNormals_VFP, &s_SkinVertices2Bones_NoNormals_Copy4Ints_VFP},
         {&s_SkinVertices2Bones_VFP, &s_SkinVertices2Bones_Copy4Ints_VFP}},
        {{&s_SkinVertices4Bones_NoNormals_VFP, &s_SkinVertices4Bones_NoNormals_Copy4Ints_VFP},
         {&s_SkinVertices4Bones_VFP, &s_SkinVertices4Bones_Copy4Ints_VFP}}};
    if (words != 2 && words != 4)
        return false;
    const int bones = info.bonesPerVertex;
    if ((bones != 1 && bones != 2 && bones != 4) || info.vertexCount <= 0)
        return false;
    // The routines step by the packed size; any other layout would be walked wrongly.
    const int copyOffset = withNormals ? 24 : 12;
    const int stride = copyOffset + 4 * words;
    if (info.inStride != stride || info.outStride != stride || info.copyOffset != copyOffset ||
        info.copySize != 4 * words || (withNormals && info.normalOffset != 12))
        return false;
    const uint8_t* source = static_cast<const uint8_t*>(info.inVertices);
    kRoutines[bones == 1   ? 0
              : bones == 2 ? 1
                           : 2][withNormals ? 1 : 0][words == 4 ? 1 : 0](
        info.palette, source, source + static_cast<size_t>(stride) * info.vertexCount, info.influences,
        info.outVertices);
    return true;
}

#define OXBEL_DEFINE_SKIN_ROUTINES(Name, Bones)                                                                        \
    void s_SkinVertices##Name##_VFP(const Matrix4x4f* palette, const void* source, const void* sourceEnd,              \
                                    const void* influences, void* out)                                                 \
    {                                                                                                                  \
        SkinPacked<Bones, true, 2>(palette, source, sourceEnd, influences, out);                                       \
    }                                                                                                                  \
    void s_SkinVertices##Name##_Copy4Ints_VFP(const Matrix4x4f* palette, const void* source, const void* sourceEnd,    \
                                              const void* influences, void* out)                                       \
    {                                                                                                                  \
        SkinPacked<Bones, true, 4>(palette, source, sourceEnd, influences, out);                                       \
    }                                                                                                                  \
    void s_SkinVertices##Name##_NoNormals_VFP(const Matrix4x4f* palette, const void* source, const void* sourceEnd,    \
                                              const void* influences, void* out)                                       \
    {                                                                                                                  \
        SkinPacked<Bones, false, 2>(palette, source, sourceEnd, influences, out);                                      \
    }                                                                                                                  \
    void s_SkinVertices##Name##_NoNormals_Copy4Ints_VFP(const Matrix4x4f* palette, const void* source,                 \
                                                        const void* sourceEnd, const void* influences, void* out)      \
    {                                                                                                                  \
        SkinPacked<Bones, false, 4>(palette, source, sourceEnd, influences, out);                                      \
    }
OXBEL_DEFINE_SKIN_ROUTINES(, 1)
OXBEL_DEFINE_SKIN_ROUTINES(2Bones, 2)
OXBEL_DEFINE_SKIN_ROUTINES(4Bones, 4)
#undef OXBEL_DEFINE_SKIN_ROUTINES
