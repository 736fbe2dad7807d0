#pragma once
#include "Runtime/Math/Matrix4x4f.h"

class AABB;
class SkinnedMeshRenderer;

// One skinning request, filled by the skinned mesh renderer for each update. Both streams hold interleaved vertices
// with the same layout: position (3 floats) first, the normal at normalOffset, copySize bytes (a multiple of 4)
// copied unchanged from copyOffset, the tangent (4 floats) at tangentOffset; only the strides may differ. The two
// streams do not overlap.
struct SkinMeshInfo
{
    Matrix4x4f rootMatrix;                    // world-to-local of the renderer without scale
    const Matrix4x4f* boneMatrices = nullptr; // boneCount local-to-world matrices
    const Matrix4x4f* bindPoses = nullptr;    // boneCount
    int bonesPerVertex = 0;                   // 1, 2 or 4; anything else skins nothing
    const void* influences = nullptr;         // Mesh::GetSkinInfluences(bonesPerVertex); every index < boneCount
    int boneCount = 0;
    const void* inVertices = nullptr;
    void* outVertices = nullptr;
    int inStride = 0;
    int outStride = 0;
    int copyOffset = 0;
    int copySize = 0;
    int normalOffset = 0;
    int tangentOffset = 0;
    bool skinNormals = false;
    bool skinTangents = false; // only with skinNormals
    bool outputIsVertexBuffer = false;
    AABB* bounds = nullptr; // receives the bounds of the skinned positions when not null
    int vertexCount = 0;
    Matrix4x4f* palette = nullptr; // filled and released by DeformSkinnedMesh
    SkinnedMeshRenderer* renderer = nullptr;
};

// Writes vertexCount skinned vertices: each position and normal moved by its bones' palette matrices
// (root x bone x bind pose) blended by weight; normals are not renormalised. Fills info.bounds when asked (a zero
// box when nothing could be skinned). Main thread; keeps no state.
void DeformSkinnedMesh(SkinMeshInfo info);

// Skins with one of the packed-layout routines below when the layout is exactly position, normal (when
// withNormals) and `words` copied words (2 or 4); false, having written nothing, otherwise. info.palette is filled.
bool SkinVerticesVFPDispatch(const SkinMeshInfo& info, int words, bool withNormals);

// Packed-layout skinning routines, exported by name. Each skins vertices from `source` while it is below
// `sourceEnd` (at least one vertex) into `out`, both packed: position, normal (not in _NoNormals), then 2 words
// (4 in _Copy4Ints) copied. Influences: one int a vertex (plus one trailing entry), BoneInfluence2 (2Bones) or
// BoneInfluence (4Bones).
extern "C"
{
#define OXBEL_DECLARE_SKIN_ROUTINES(Bones)                                                                             \
    void s_SkinVertices##Bones##_VFP(const Matrix4x4f* palette, const void* source, const void* sourceEnd,             \
                                     const void* influences, void* out);                                               \
    void s_SkinVertices##Bones##_Copy4Ints_VFP(const Matrix4x4f* palette, const void* source, const void* sourceEnd,   \
                                               const void* influences, void* out);                                     \
    void s_SkinVertices##Bones##_NoNormals_VFP(const Matrix4x4f* palette, const void* source, const void* sourceEnd,   \
                                               const void* influences, void* out);                                     \
    void s_SkinVertices##Bones##_NoNormals_Copy4Ints_VFP(const Matrix4x4f* palette, const void* source,                \
                                                         const void* sourceEnd, const void* influences, void* out);
    OXBEL_DECLARE_SKIN_ROUTINES()
    OXBEL_DECLARE_SKIN_ROUTINES(2Bones)
    OXBEL_DECLARE_SKIN_ROUTINES(4Bones)
#undef OXBEL_DECLARE_SKIN_ROUTINES
}
