/*
 * Transforms interleaved vertices, one stride apart, by a 4x4 matrix into a tightly packed output.
 * Positions are transformed as points, and normals and tangent xyz as directions; colour and the
 * two UV sets are copied unchanged, and tangent w is kept. TransformVerticesStrided checks whether
 * the channels sit where the fixed routines expect them. If they do, it calls one of eighteen
 * TransformFixed instantiations, chosen by form and by the number of copied 4-byte words. Any
 * other layout goes to TransformVerticesStridedGeneric, which follows each channel through its own
 * pointer and writes the same output order. The s_TransformVertices_ functions expose each fixed
 * routine under its own name.
 */
#include "Runtime/Filters/Mesh/TransformVertex.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "Runtime/Math/Matrix4x4f.h"

namespace
{
// Vertex data is only 4-byte aligned and read through byte pointers: loads and stores go through memcpy.
inline void Load3(const uint8_t* source, float* v)
{
    std::memcpy(v, source, 3 * sizeof(float));
}
inline void Store3(uint8_t* destination, const float* v)
{
    std::memcpy(destination, v, 3 * sizeof(float));
}

// m: 16 floats, column-major. Sums in the order of Matrix4x4f::MultiplyPoint3, so both forms agree exactly.
inline void TransformPoint(const float* m, const float* p, float* out)
{
    // The translation in m[12..14] is added here but left out of TransformDirection, so normals
    // and tangents are only rotated and scaled.
    out[0] = m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12];
    out[1] = m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13];
    out[2] = m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14];
}

inline void TransformDirection(const float* m, const float* d, float* out)
{
    out[0] = m[0] * d[0] + m[4] * d[1] + m[8] * d[2];
    out[1] = m[1] * d[0] + m[5] * d[1] + m[9] * d[2];
    out[2] = m[2] * d[0] + m[6] * d[1] + m[10] * d[2];
}

// Writes the transformed xyz and the copied w of a tangent.
inline uint8_t* WriteTangent(const float* m, const uint8_t* source, uint8_t* out)
{
    float tangent[4], transformed[3];
    std::memcpy(tangent, source, sizeof(tangent));
    TransformDirection(m, tangent, transformed);
    Store3(out, transformed);
    std::memcpy(out + 12, &tangent[3], sizeof(float));
    // The returned pointer lies just past the 16 bytes written, so callers keep appending from it.
    return out + 16;
}

// The forms are: position only; position and normal; position, normal and tangent. A tangent
// without a normal fits no form, which IsFixedLayout enforces.
enum TransformForm
{
    kFormXYZ,
    kFormXYZN,
    kFormXYZNT,
    kFormCount
};

// One fixed-layout routine: the matrix is read once, the loop tests nothing but its end.
template <int Form, int Words>
void TransformFixed(const void* source, const void* sourceEnd, const void* extra, const float* matrix, void* out,
                    int stride, const void* tangent)
{
    float m[16];
    std::memcpy(m, matrix, sizeof(m));
    const uint8_t* position = static_cast<const uint8_t*>(source);
    const uint8_t* end = static_cast<const uint8_t*>(sourceEnd);
    const uint8_t* words = static_cast<const uint8_t*>(extra);
    const uint8_t* tangents = static_cast<const uint8_t*>(tangent);
    uint8_t* destination = static_cast<uint8_t*>(out);
    // A do-while runs the body before it tests, so the range must hold at least one vertex. Output
    // has no gaps: 12 bytes of position, 12 of normal, Words × 4 copied bytes, then 16 of tangent.
    do
    {
        float p[3], v[3];
        Load3(position, p);
        TransformPoint(m, p, v);
        Store3(destination, v);
        destination += 12;
        if constexpr (Form != kFormXYZ)
        {
            Load3(position + 12, p);
            TransformDirection(m, p, v);
            Store3(destination, v);
            destination += 12;
        }
        if constexpr (Words > 0)
        {
            // All copied words come from one run starting at extra, which is why colour and the
            // UVs must be adjacent. Each source pointer moves by the same stride.
            std::memcpy(destination, words, Words * 4);
            destination += Words * 4;
            words += stride;
        }
        if constexpr (Form == kFormXYZNT)
        {
            destination = WriteTangent(m, tangents, destination);
            tangents += stride;
        }
        position += stride;
    } while (position < end);
}

using TransformRoutine = void (*)(const void*, const void*, const void*, const float*, void*, int, const void*);

// These are indexed by the number of 4-byte words copied per vertex, 0 to 5: colour counts 1 and
// each UV set 2.
template <int Form>
constexpr TransformRoutine kRoutinesOfForm[6] = {&TransformFixed<Form, 0>, &TransformFixed<Form, 1>,
                                                 &TransformFixed<Form, 2>, &TransformFixed<Form, 3>,
                                                 &TransformFixed<Form, 4>, &TransformFixed<Form, 5>};

// The fixed routines read the normal at position + 12 and the copied words back to back from the first of them.
bool IsFixedLayout(const uint8_t* position, const uint8_t* normal, const uint8_t* color, const uint8_t* uv,
                   const uint8_t* uv1, const uint8_t* tangent)
{
    // For example, position at p, normal at p+12, colour at p+24 and UV at p+28 qualify with 3
    // words. A UV at p+32 leaves a gap and goes to the generic path. The tangent's address is not
    // constrained, since the fixed routine reads it through its own pointer.
    if (normal && normal != position + 12)
        return false;
    if (tangent && !normal)
        return false;
    const uint8_t* next = nullptr; // where the next copied channel must start
    for (auto [channel, size] : {std::pair{color, 4}, std::pair{uv, 8}, std::pair{uv1, 8}})
    {
        if (!channel)
            continue;
        if (next && channel != next)
            return false;
        next = channel + size;
    }
    return true;
}
} // namespace

void TransformVerticesStrided(const void* position, const void* normal, const void* color, const void* uv,
                              const void* uv1, const void* tangent, void* out, const Matrix4x4f& matrix, int count,
                              int stride)
{
    // This early return also keeps the do-while in TransformFixed from running on an empty range.
    if (count <= 0)
        return;
    if (!IsFixedLayout(static_cast<const uint8_t*>(position), static_cast<const uint8_t*>(normal),
                       static_cast<const uint8_t*>(color), static_cast<const uint8_t*>(uv),
                       static_cast<const uint8_t*>(uv1), static_cast<const uint8_t*>(tangent)))
    {
        TransformVerticesStridedGeneric(position, normal, color, uv, uv1, tangent, out, matrix, count, stride);
        return;
    }
    const int words = (color ? 1 : 0) + (uv ? 2 : 0) + (uv1 ? 2 : 0);
    // extra is the first copied channel present, in the order colour, UV, UV1, which is the order
    // IsFixedLayout checked.
    const void* extra = color ? color : uv ? uv : uv1;
    const int form = tangent ? kFormXYZNT : normal ? kFormXYZN : kFormXYZ;
    static constexpr const TransformRoutine* kRoutines[kFormCount] = {
        kRoutinesOfForm<kFormXYZ>, kRoutinesOfForm<kFormXYZN>, kRoutinesOfForm<kFormXYZNT>};
    // end lies one stride past the last vertex. For example, 100 vertices at stride 32 end 3200
    // bytes after position.
    const uint8_t* end = static_cast<const uint8_t*>(position) + static_cast<size_t>(count) * stride;
    // For example, normal and tangent with colour and one UV set run TransformFixed<kFormXYZNT,
    // 3>.
    kRoutines[form][words](position, end, extra, matrix.GetPtr(), out, stride, tangent);
}

void TransformVerticesStridedGeneric(const void* position, const void* normal, const void* color, const void* uv,
                                     const void* uv1, const void* tangent, void* out, const Matrix4x4f& matrix,
                                     int count, int stride)
{
    // A null pointer marks an absent channel. Present channels each advance by the stride after
    // every vertex, so they need not be adjacent.
    const uint8_t* sources[6] = {static_cast<const uint8_t*>(position), static_cast<const uint8_t*>(normal),
                                 static_cast<const uint8_t*>(color),    static_cast<const uint8_t*>(uv),
                                 static_cast<const uint8_t*>(uv1),      static_cast<const uint8_t*>(tangent)};
    uint8_t* destination = static_cast<uint8_t*>(out);
    for (int i = 0; i < count; ++i)
    {
        Vector3f v;
        Load3(sources[0], &v.x);
        // This goes through Matrix4x4f itself. The output order and sizes match the fixed
        // routines, so either path yields the same layout.
        const Vector3f position = matrix.MultiplyPoint3(v);
        Store3(destination, &position.x);
        destination += 12;
        if (sources[1])
        {
            Load3(sources[1], &v.x);
            const Vector3f normal = matrix.MultiplyVector3(v);
            Store3(destination, &normal.x);
            destination += 12;
        }
        // Channels 2 to 4 are colour (4 bytes) and then the two UV sets (8 bytes each); size
        // becomes 8 after the first pass.
        for (int channel = 2, size = 4; channel <= 4; ++channel, size = 8)
            if (sources[channel])
            {
                std::memcpy(destination, sources[channel], static_cast<size_t>(size));
                destination += size;
            }
        if (sources[5])
            destination = WriteTangent(matrix.GetPtr(), sources[5], destination);
        for (const uint8_t*& source : sources)
            if (source)
                source += stride;
    }
}

// Each generated function forwards to one fixed routine with no count check, so sourceEnd must lie
// past source. The XYZ and XYZN forms pass no tangent.
#define OXBEL_DEFINE_TRANSFORM_ROUTINES(N)                                                                             \
    void s_TransformVertices_Strided_XYZ_##N##_VFP(const void* source, const void* sourceEnd, const void* extra,       \
                                                   const float* matrix, void* out, int stride)                         \
    {                                                                                                                  \
        TransformFixed<kFormXYZ, N>(source, sourceEnd, extra, matrix, out, stride, nullptr);                           \
    }                                                                                                                  \
    void s_TransformVertices_Strided_XYZN_##N##_VFP(const void* source, const void* sourceEnd, const void* extra,      \
                                                    const float* matrix, void* out, int stride)                        \
    {                                                                                                                  \
        TransformFixed<kFormXYZN, N>(source, sourceEnd, extra, matrix, out, stride, nullptr);                          \
    }                                                                                                                  \
    void s_TransformVertices_Strided_XYZNT_##N##_VFP(const void* source, const void* sourceEnd, const void* extra,     \
                                                     const float* matrix, void* out, int stride, const void* tangent)  \
    {                                                                                                                  \
        TransformFixed<kFormXYZNT, N>(source, sourceEnd, extra, matrix, out, stride, tangent);                         \
    }
OXBEL_DEFINE_TRANSFORM_ROUTINES(0)
OXBEL_DEFINE_TRANSFORM_ROUTINES(1)
OXBEL_DEFINE_TRANSFORM_ROUTINES(2)
OXBEL_DEFINE_TRANSFORM_ROUTINES(3)
OXBEL_DEFINE_TRANSFORM_ROUTINES(4)
OXBEL_DEFINE_TRANSFORM_ROUTINES(5)
#undef OXBEL_DEFINE_TRANSFORM_ROUTINES
