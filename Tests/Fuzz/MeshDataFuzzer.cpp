// Feeds damaged mesh data to the mesh reader. The first byte picks the source: a well-formed plain or compressed
// mesh with the rest of the input mixed into its bytes from an offset the second byte gives (so the damage
// reaches deep fields), or the input as it is. Whatever is read must then survive everything that walks the
// mesh's indices: triangles, normals, bounds, the vertex data a buffer would get, and writing it again. The seeds in
// Tests/Fuzz/MeshDataSeeds are inputs that once read for seconds (a compressed mesh claiming millions of 0-bit
// indices); they now read in milliseconds.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "Runtime/Allocator/OxbelDefaultAllocator.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/SerializeUtility.h"

namespace
{
Mesh& MakeMesh()
{
    void* memory = GetDefaultAllocator().Allocate(sizeof(Mesh));
    return *new (memory) Mesh(&GetDefaultAllocator(), kCreateObjectDefault);
}

std::vector<unsigned char> Write(Mesh& mesh)
{
    BlockMemoryCacher cache;
    BinaryWriteTransfer writer;
    writer.SetupWrite(cache);
    mesh.VirtualRedirectTransfer(writer);
    std::vector<unsigned char> bytes(static_cast<size_t>(writer.CompleteWriting()));
    cache.DirectRead(bytes.data(), 0, static_cast<int>(bytes.size()));
    return bytes;
}

void Read(Mesh& mesh, const std::vector<unsigned char>& bytes)
{
    BlockMemoryCacher cache;
    CachedWriter fill;
    fill.InitWrite(cache);
    fill.Write(bytes.data(), static_cast<int>(bytes.size()));
    fill.CompleteWriting();
    BinaryReadTransfer reader;
    reader.SetupRead(cache, 0, static_cast<int>(bytes.size()));
    mesh.VirtualRedirectTransfer(reader);
    reader.EndRead();
}

// A small mesh with every channel, two submeshes (a list and a strip) and bone weights.
std::vector<unsigned char> WellFormed(int compression)
{
    Mesh& mesh = MakeMesh();
    std::vector<Vector3f> positions;
    std::vector<Vector2f> uv;
    std::vector<BoneInfluence> skin(6);
    for (int i = 0; i < 6; ++i)
    {
        positions.emplace_back(static_cast<float>(i), static_cast<float>(i % 2), 0.5F * i);
        uv.emplace_back(0.1F * i, 1.0F - 0.1F * i);
        skin[static_cast<size_t>(i)].weight[0] = 0.6F;
        skin[static_cast<size_t>(i)].weight[1] = 0.4F;
        skin[static_cast<size_t>(i)].boneIndex[1] = i;
    }
    mesh.SetVertices(positions.data(), 6);
    mesh.SetUV(uv.data(), 6);
    mesh.SetUV1(uv.data(), 6);
    mesh.SetBoneWeights(skin.data(), 6);
    mesh.SetSubMeshCount(2);
    const uint32_t list[6] = {0, 1, 2, 2, 3, 4};
    const uint32_t strip[5] = {1, 2, 3, 4, 5};
    mesh.SetTriangles(list, 6, 0);
    mesh.SetTriangles(strip, 5, 1, true);
    mesh.RecalculateNormals();
    mesh.SetMeshCompression(compression);
    std::vector<unsigned char> bytes = Write(mesh);
    mesh.~Mesh();
    GetDefaultAllocator().Deallocate(&mesh);
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > (1 << 16))
        return 0;
    static const std::vector<unsigned char> kPlain = WellFormed(0);
    static const std::vector<unsigned char> kCompressed = WellFormed(1);
    std::vector<unsigned char> bytes;
    const int source = data[0] % 3;
    if (source == 2)
        bytes.assign(data + 2, data + size);
    else
    {
        bytes = source == 0 ? kPlain : kCompressed;
        for (size_t i = 2, at = static_cast<size_t>(data[1]) * 4; i < size && at < bytes.size(); ++i, ++at)
            bytes[at] ^= data[i];
    }
    static Mesh& mesh = MakeMesh();
    Read(mesh, bytes);
    std::vector<uint32_t> triangles;
    mesh.GetTriangles(triangles);
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    VertexBufferData vertices;
    uint32_t missing = 0;
    mesh.ExtractVertexData(vertices, 0x3F, missing);
    mesh.GetSkinInfluences(2);
    Read(mesh, Write(mesh));
    return 0;
}
