#pragma once

class Matrix4x4f;

// Transforms `count` interleaved vertices by one matrix into a packed stream: position (M x (p, 1)), normal (upper
// 3x3 of M), colour (4 bytes), first and second UV (8 bytes each), tangent (xyz by the upper 3x3, w copied), each
// only when its source is not null. Every source advances by `stride`. The common layouts run a fixed-layout
// routine below; the rest the generic loop. Count 0 writes nothing.
void TransformVerticesStrided(const void* position, const void* normal, const void* color, const void* uv,
                              const void* uv1, const void* tangent, void* out, const Matrix4x4f& matrix, int count,
                              int stride);
// The same values by a plain loop over the channels.
void TransformVerticesStridedGeneric(const void* position, const void* normal, const void* color, const void* uv,
                                     const void* uv1, const void* tangent, void* out, const Matrix4x4f& matrix,
                                     int count, int stride);

// Fixed-layout routines, exported by name. Each reads vertices `stride` bytes apart from `source` while it is below
// `sourceEnd` (at least one vertex): the position (3 floats), for XYZN and XYZNT the normal at source + 12, then
// N 32-bit words from `extra` (advancing by the same stride) and, for XYZNT, four floats from `tangent`. It writes
// packed: position, normal, the N words, tangent (xyz transformed, w copied). matrix: 16 floats, column-major.
extern "C"
{
#define OXBEL_DECLARE_TRANSFORM_ROUTINES(N)                                                                            \
    void s_TransformVertices_Strided_XYZ_##N##_VFP(const void* source, const void* sourceEnd, const void* extra,       \
                                                   const float* matrix, void* out, int stride);                        \
    void s_TransformVertices_Strided_XYZN_##N##_VFP(const void* source, const void* sourceEnd, const void* extra,      \
                                                    const float* matrix, void* out, int stride);                       \
    void s_TransformVertices_Strided_XYZNT_##N##_VFP(const void* source, const void* sourceEnd, const void* extra,     \
                                                     const float* matrix, void* out, int stride, const void* tangent);
    OXBEL_DECLARE_TRANSFORM_ROUTINES(0)
    OXBEL_DECLARE_TRANSFORM_ROUTINES(1)
    OXBEL_DECLARE_TRANSFORM_ROUTINES(2)
    OXBEL_DECLARE_TRANSFORM_ROUTINES(3)
    OXBEL_DECLARE_TRANSFORM_ROUTINES(4)
    OXBEL_DECLARE_TRANSFORM_ROUTINES(5)
#undef OXBEL_DECLARE_TRANSFORM_ROUTINES
}
