#pragma once
#include "Runtime/Utilities/PackedBitVector.h"

class Mesh;

// The stored form of a compressed mesh: positions, UVs, normals, tangents, skin and indices quantised into
// bit-packed vectors. Colours, bind poses, submeshes, bounds and collision data are stored plainly by the mesh.
// Levels 1 to 3 all use 20-bit positions, 16-bit UVs widened by their range and 8-bit normals and tangents.
class CompressedMesh
{
public:
    // Fills the record from the mesh. Levels above 3 are packed as level 3.
    void Compress(const Mesh& mesh, int level);
    // Rebuilds the mesh's arrays from the record. Vectors whose data does not hold their items (positions and bind
    // poses need at least one bit an item; the vectors other than indices must match the vertex count), counts
    // above what a mesh may hold and indices outside the vertices are reported and left out, so the mesh never reads
    // out of bounds. Indices of 0 bits all read as 0, as far as the mesh's submeshes reach. False when something was
    // left out.
    bool Decompress(Mesh& mesh) const;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    PackedBitVectorFloat m_Vertices;
    PackedBitVectorFloat m_UV;
    PackedBitVectorFloat m_BindPoses;
    PackedBitVectorFloat m_Normals;
    PackedBitVectorInt m_NormalSigns;
    PackedBitVectorFloat m_Tangents;
    PackedBitVectorInt m_TangentSigns;
    PackedBitVectorInt m_Weights;
    PackedBitVectorInt m_BoneIndices;
    PackedBitVectorInt m_Triangles;

private:
    void CompressSkin(const Mesh& mesh);
    void DecompressSkin(Mesh& mesh) const;
};
