/*
 * Checks that meshes survive writing and reading: plain meshes must come back exactly, compressed
 * meshes within their quantisation, and damaged data must be reported and left out. The fixture
 * makes every mesh through Make so TearDown can destroy it. MakeFull builds a fan with every
 * channel filled, and RoundTrip writes one mesh and reads the bytes into a fresh one. The
 * namespace helpers build packed bit vectors byte by byte, so a test can put a bad one into a
 * CompressedMesh before Decompress. Several tests read or patch bytes at offsets taken from the
 * stored layout, so they depend on the order and size of the written fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestTypes.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class MeshStorageTest : public ::testing::Test
{
protected:
    void SetUp() override { SetUpEngineClassesOnce(); }
    void TearDown() override
    {
        // TearDown still runs after a fatal ASSERT, so meshes made before a failed check are
        // destroyed too.
        for (Mesh* mesh : m_Made)
            DestroySingleObject(mesh);
    }
    Mesh* Make()
    {
        // The mesh is recorded before it is returned, so TearDown frees it however the test ends.
        m_Made.push_back(CreateTestObject<Mesh>());
        return m_Made.back();
    }
    // Every channel filled: a fan of n triangles around the origin.
    Mesh* MakeFull(int n)
    {
        Mesh* mesh = Make();
        std::vector<Vector3f> vertices, normals;
        std::vector<Vector2f> uv, uv1;
        std::vector<Vector4f> tangents;
        std::vector<BoneInfluence> skin;
        std::vector<uint32_t> triangles;
        // The loop runs n + 1 times: vertex n reaches the same angle as vertex 0 but a different
        // z. With n = 4 this gives 5 vertices, the count later tests expect.
        for (int i = 0; i <= n; ++i)
        {
            const float angle = 6.2831853F * i / n;
            vertices.emplace_back(std::cos(angle) * 3, std::sin(angle) * 3, i * 0.25F);
            // The z sign alternates, so normals pointing both up and down are stored.
            normals.push_back(Normalize(Vector3f(std::cos(angle), std::sin(angle), i % 2 ? 1.0F : -1.0F)));
            uv.emplace_back(i * 0.1F, 1.0F - i * 0.05F);
            uv1.emplace_back(0.5F, i * 0.01F);
            // (0.6, 0, ±0.8) has length 1; the z sign alternates with i % 2 and w with i % 3, and
            // the compressed test checks both signs.
            tangents.emplace_back(0.6F, 0.0F, i % 2 ? 0.8F : -0.8F, i % 3 ? 1.0F : -1.0F);
            BoneInfluence influence;
            influence.weight[0] = 0.4F, influence.weight[1] = 0.3F, influence.weight[2] = 0.2F,
            influence.weight[3] = 0.1F;
            // boneIndex[0] is i % 4, so vertex 3 holds 3, which PlainMeshesRoundTripExactly reads
            // back.
            influence.boneIndex[0] = i % 4, influence.boneIndex[1] = 1, influence.boneIndex[2] = 2,
            influence.boneIndex[3] = 3;
            skin.push_back(influence);
            // Fan triangles (0, i - 1, i) start at i = 2, giving n - 1 triangles; n = 4 gives 3
            // triangles and 9 indices.
            if (i >= 2)
                triangles.insert(triangles.end(), {0, uint32_t(i - 1), uint32_t(i)});
        }
        const int count = static_cast<int>(vertices.size());
        // Vertices go first: MeshTests shows other channel setters refusing arrays whose length
        // differs from the vertex count.
        EXPECT_TRUE(mesh->SetVertices(vertices.data(), count));
        EXPECT_TRUE(mesh->SetNormals(normals.data(), count));
        EXPECT_TRUE(mesh->SetUV(uv.data(), count));
        EXPECT_TRUE(mesh->SetUV1(uv1.data(), count));
        EXPECT_TRUE(mesh->SetTangents(tangents.data(), count));
        EXPECT_TRUE(mesh->SetBoneWeights(skin.data(), count));
        Matrix4x4f pose;
        for (int i = 0; i < 16; ++i)
            pose[i] = static_cast<float>(i);
        mesh->SetBindposes(&pose, 1);
        // Indices are set last because SetTriangles refuses indices beyond the current vertex
        // count.
        EXPECT_TRUE(mesh->SetTriangles(triangles.data(), static_cast<int>(triangles.size()), 0));
        return mesh;
    }
    Mesh* RoundTrip(const Mesh& mesh)
    {
        Mesh* read = Make();
        // The written bytes are read into a new mesh, so nothing is shared with the source.
        ReadObject(*read, WriteObject(const_cast<Mesh&>(mesh)));
        return read;
    }

    // Collects reports for the whole test; tests clear it before each case they check.
    LogCapture log;
    std::vector<Mesh*> m_Made;
};

void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}
// Packed vectors as a damaged file gives them.
void PutWord(std::vector<unsigned char>& stored, uint32_t value)
{
    // Little-endian: the low byte is pushed first.
    for (int i = 0; i < 4; ++i)
        stored.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutBytes(std::vector<unsigned char>& stored, const std::vector<uint8_t>& data)
{
    // A length word, then the bytes, then zero padding up to a multiple of 4 of the whole buffer;
    // 5 data bytes after two words give 13, padded to 16.
    PutWord(stored, static_cast<uint32_t>(data.size()));
    stored.insert(stored.end(), data.begin(), data.end());
    while (stored.size() % 4)
        stored.push_back(0);
}

// Int vectors are laid out as item count, data block, then bit size, and are parsed by the same
// reader as a file.
PackedBitVectorInt StoredInts(uint32_t items, uint8_t bitSize, const std::vector<uint8_t>& data)
{
    std::vector<unsigned char> stored;
    PutWord(stored, items);
    PutBytes(stored, data);
    PutWord(stored, bitSize);
    PackedBitVectorInt packed;
    ReadFromBytes(packed, stored);
    return packed;
}

// Float vectors add a range and a start word between the item count and the data.
PackedBitVectorFloat StoredFloats(uint32_t items, uint8_t bitSize, const std::vector<uint8_t>& data)
{
    std::vector<unsigned char> stored;
    PutWord(stored, items);
    PutWord(stored, 0x3F800000); // range 1
    PutWord(stored, 0);          // start 0
    PutBytes(stored, data);
    PutWord(stored, bitSize);
    PackedBitVectorFloat packed;
    ReadFromBytes(packed, stored);
    return packed;
}
} // namespace

TEST_F(MeshStorageTest, PlainMeshesRoundTripExactly)
{
    Mesh* mesh = MakeFull(6);
    const uint32_t strip[4] = {0, 1, 2, 3};
    mesh->SetSubMeshCount(2);
    // Submesh 1 becomes a strip of 4 indices, so the stored strip flag and firstByte are checked
    // too.
    ASSERT_TRUE(mesh->SetTriangles(strip, 4, 1, true));
    Mesh* read = RoundTrip(*mesh);
    EXPECT_EQ(read->GetVertices(), mesh->GetVertices());
    EXPECT_EQ(read->GetNormals(), mesh->GetNormals());
    EXPECT_EQ(read->GetUV1(), mesh->GetUV1());
    EXPECT_EQ(read->GetIndexBuffer(), mesh->GetIndexBuffer());
    ASSERT_EQ(read->GetSubMeshCount(), 2);
    EXPECT_EQ(read->GetSubMesh(1).isTriStrip, 2u);
    EXPECT_EQ(read->GetSubMesh(1).firstByte, mesh->GetSubMesh(1).firstByte);
    EXPECT_EQ(read->GetBounds().GetExtent(), mesh->GetBounds().GetExtent());
    EXPECT_EQ(read->GetBoneWeights()[3].boneIndex[0], 3);
    EXPECT_EQ(read->GetCollisionTriangles(), mesh->GetCollisionTriangles());
    // A well-formed mesh must read back without a single report.
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(MeshStorageTest, StoredLayoutOfMatricesAndIndexPadding)
{
    Mesh* mesh = Make();
    Matrix4x4f pose;
    for (int i = 0; i < 16; ++i)
        pose[i] = static_cast<float>(i);
    mesh->SetBindposes(&pose, 1);
    const std::vector<unsigned char> bytes = WriteObject(*mesh);
    // Name (4), m_Use16BitIndices (4), one submesh (4 + 6 x 4 + 24), compression + padding (4), index buffer (4),
    // vertices (4), skin (4), then the bind poses.
    const size_t poses = 4 + 4 + 52 + 4 + 4 + 4 + 4;
    int count = 0;
    memcpy(&count, bytes.data() + poses, 4);
    ASSERT_EQ(count, 1);
    float stored[16];
    memcpy(stored, bytes.data() + poses + 4, sizeof(stored));
    // Stored element k is pose[(k % 4) * 4 + k / 4], so stored[1] is pose[4]: the stored order is
    // the transpose of the matrix's index order.
    const float expected[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(stored[i], expected[i]) << i;

    Mesh* triangle = Make();
    const Vector3f vertices[3] = {};
    const uint32_t indices[3] = {0, 1, 2};
    triangle->SetVertices(vertices, 3);
    triangle->SetTriangles(indices, 3, 0);
    const std::vector<unsigned char> withIndices = WriteObject(*triangle);
    // The same prefix as above, ending before the index buffer.
    const size_t indexBuffer = 4 + 4 + 52 + 4;
    memcpy(&count, withIndices.data() + indexBuffer, 4);
    // The index buffer's byte count: 3 indices of 2 bytes each.
    EXPECT_EQ(count, 6);
    // After the count word come 6 data bytes and 2 padding bytes, 8 in all, before the vertex
    // count.
    memcpy(&count, withIndices.data() + indexBuffer + 4 + 8, 4);
    EXPECT_EQ(count, 3) << "the vertex count follows two bytes of padding";
}

TEST_F(MeshStorageTest, CompressedMeshesAreRequantisedAndKeepTheirExactFields)
{
    Mesh* mesh = MakeFull(12);
    mesh->SetMeshCompression(1);
    Mesh* read = RoundTrip(*mesh);
    ASSERT_EQ(read->GetVertexCount(), mesh->GetVertexCount());
    // x and y run from -3 to 3; for n = 12, z runs from 0 to 3, so 6 is the largest span.
    const float range = 6.0F; // the widest coordinate span
    for (int i = 0; i < mesh->GetVertexCount(); ++i)
    {
        // The tolerance is one step of a 20-bit quantisation over that span, with 1% slack.
        ExpectNear(read->GetVertices()[i], mesh->GetVertices()[i], range / ((1 << 20) - 1) * 1.01F, "position");
        ExpectNear(read->GetNormals()[i], mesh->GetNormals()[i], 0.02F, "normal");
        EXPECT_NEAR(read->GetUV()[i].x, mesh->GetUV()[i].x, 0.001F);
        EXPECT_NEAR(read->GetUV1()[i].y, mesh->GetUV1()[i].y, 0.001F);
        EXPECT_EQ(read->GetTangents()[i].w, mesh->GetTangents()[i].w);
        EXPECT_EQ(read->GetTangents()[i].z > 0, mesh->GetTangents()[i].z > 0);
        // 0.4, 0.3 and 0.2 times 31 round down to 12, 9 and 6; the fourth weight is not stored and
        // decodes as 31 - 27 = 4.
        EXPECT_NEAR(read->GetBoneWeights()[i].weight[3], 4.0F / 31, 1e-6) << "(0.4, 0.3, 0.2, 0.1) stores 12, 9, 6";
        EXPECT_EQ(read->GetBoneWeights()[i].boneIndex[3], 3);
    }
    EXPECT_EQ(read->GetIndexBuffer(), mesh->GetIndexBuffer());
    // pose[1] was set to 1, and the compressed read still returns it exactly.
    EXPECT_EQ(read->GetBindposes()[0][1], 1.0F) << "bind poses are stored plainly";
    EXPECT_EQ(read->GetBounds().GetCenter(), mesh->GetBounds().GetCenter());
    EXPECT_EQ(read->GetSubMesh(0).triangleCount, mesh->GetSubMesh(0).triangleCount);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(MeshStorageTest, SkinWeightsAreStoredInThirtyFirsts)
{
    struct Case
    {
        float weights[4];
        std::vector<uint32_t> stored;
        float firstDecoded;
    };
    // From the table: trailing zero weights are not stored; 0.5 and 0.5 split as 15 and 16 so they
    // still add to 31; all-zero weights are stored as full weight on the first bone.
    const Case kCases[] = {{{1, 0, 0, 0}, {31}, 1.0F},
                           {{0.5F, 0.5F, 0, 0}, {15, 16}, 15.0F / 31},
                           {{0.4F, 0.3F, 0.2F, 0.1F}, {12, 9, 6}, 12.0F / 31},
                           {{0, 0, 0, 0}, {31}, 1.0F}};
    for (const Case& c : kCases)
    {
        Mesh* mesh = Make();
        const Vector3f vertex;
        mesh->SetVertices(&vertex, 1);
        BoneInfluence influence;
        memcpy(influence.weight, c.weights, sizeof(c.weights));
        mesh->SetBoneWeights(&influence, 1);
        CompressedMesh compressed;
        // Compressing directly skips serialisation, so the packed weights can be unpacked and
        // checked.
        compressed.Compress(*mesh, 1);
        std::vector<uint32_t> stored;
        compressed.m_Weights.UnpackInts(stored);
        EXPECT_EQ(stored, c.stored);
        compressed.Decompress(*mesh);
        EXPECT_NEAR(mesh->GetBoneWeights()[0].weight[0], c.firstDecoded, 1e-6);
    }
}

TEST_F(MeshStorageTest, UVsWithoutRangeComeBackAsTheirValue)
{
    // UVs take 16 bits widened by their span: a span of 4 gives 18.
    const float span[2] = {1.0F, 5.0F};
    PackedBitVectorFloat packed;
    packed.PackFloats(span, 2, 16, true);
    EXPECT_EQ(packed.GetBitSize(), 18);

    // Every UV equal: the widened bit size has no range to follow.
    Mesh* mesh = MakeFull(3);
    // Every UV equal gives a span of 0.
    std::vector<Vector2f> flat(static_cast<size_t>(mesh->GetVertexCount()), Vector2f(0.25F, 0.25F));
    mesh->SetUV(flat.data(), static_cast<int>(flat.size()));
    // UV1 is cleared so only the first UV set is compressed.
    mesh->SetUV1(nullptr, 0);
    mesh->SetMeshCompression(1);
    Mesh* read = RoundTrip(*mesh);
    ASSERT_EQ(read->GetUV().size(), flat.size());
    EXPECT_EQ(read->GetUV()[2], Vector2f(0.25F, 0.25F));
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(MeshStorageTest, UVsOnlyInTheSecondSetAreDroppedWithAReport)
{
    Mesh* mesh = MakeFull(3);
    // Only UV1 is left, at compression level 2.
    mesh->SetUV(nullptr, 0);
    mesh->SetMeshCompression(2);
    Mesh* read = RoundTrip(*mesh);
    // The report is matched word for word.
    EXPECT_TRUE(
        log.Contains("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel."));
    // Neither UV set survives the read.
    EXPECT_TRUE(read->GetUV().empty());
    EXPECT_TRUE(read->GetUV1().empty());

    // A normal straight down and a tangent with w 0 come back as (0, 0, -1) and w -1.
    Mesh* down = Make();
    const Vector3f vertex;
    const Vector3f normal(0, 0, -1);
    const Vector4f tangent(1, 0, 0, 0);
    down->SetVertices(&vertex, 1);
    down->SetNormals(&normal, 1);
    down->SetTangents(&tangent, 1);
    CompressedMesh compressed;
    compressed.Compress(*down, 1);
    compressed.Decompress(*down);
    EXPECT_EQ(down->GetNormals()[0], Vector3f(0, 0, -1));
    EXPECT_EQ(down->GetTangents()[0].w, -1.0F);
}

TEST_F(MeshStorageTest, DamagedMeshDataIsReportedAndLeftOut)
{
    Mesh* mesh = MakeFull(4);
    mesh->SetSubMeshCount(2);
    const uint32_t triangle[3] = {0, 1, 2};
    mesh->SetTriangles(triangle, 3, 1);
    std::vector<unsigned char> bytes = WriteObject(*mesh);
    // The second submesh's indexCount (after name, flag, count, the first submesh's 48 bytes and firstByte).
    const size_t secondCount = 4 + 4 + 4 + 48 + 4;
    const uint32_t huge = 1000;
    // 1000 indices run far past the 12 the buffer holds (9 from submesh 0 plus 3).
    memcpy(bytes.data() + secondCount, &huge, 4);
    Mesh* read = Make();
    ReadObject(*read, bytes);
    EXPECT_TRUE(log.Contains("a submesh lies outside its index buffer"));
    // The whole index buffer and the bad submesh are dropped, not only the indices it covered.
    EXPECT_EQ(read->GetTotalIndexCount(), 0);
    EXPECT_EQ(read->GetSubMeshCount(), 1);
    EXPECT_EQ(read->GetVertexCount(), 5) << "the vertices are kept";

    // Compressed vectors whose data cannot hold their items, or whose bits are more than 32, are left out.
    CompressedMesh compressed;
    compressed.Compress(*mesh, 1);
    // Normals are repacked with 40 bits per item, more than 32.
    compressed.m_Normals = StoredFloats(compressed.m_Normals.GetNumItems(), 40, compressed.m_Normals.GetData());
    // 0x7FFFFFFF items of 0 bits need no data bytes.
    compressed.m_Triangles = StoredInts(0x7FFFFFFF, 0, {});
    log.Clear();
    // Decompress returns false, and each refused field is named in the log.
    EXPECT_FALSE(compressed.Decompress(*read));
    EXPECT_TRUE(log.Contains("normals"));
    EXPECT_TRUE(log.Contains("indices"));
    EXPECT_TRUE(read->GetNormals().empty());
    EXPECT_EQ(read->GetTotalIndexCount(), 0);
}

TEST_F(MeshStorageTest, PackedVectorsOfNoBitsDecodeOnlyWhereTheMeshBoundsThem)
{
    // Items of 0 bits cost no bytes: only vectors whose count the vertex count or a mesh's bounds fix may have them.
    struct Case
    {
        const char* field;
        void (*damage)(CompressedMesh&);
        bool isAccepted;
    };
    // In every case only one field is replaced; the others are the compressed MakeFull(4).
    const Case kCases[] = {
        {"indices", [](CompressedMesh& c) { c.m_Triangles = StoredInts((1u << 24) + 1, 0, {}); }, false},
        // A mesh without submeshes draws none of them.
        {"indices past its submeshes", [](CompressedMesh& c) { c.m_Triangles = StoredInts(7960949, 0, {}); }, false},
        {"positions", [](CompressedMesh& c) { c.m_Vertices = StoredFloats(3 * 60000, 0, {}); }, false},
        {"bind poses", [](CompressedMesh& c) { c.m_BindPoses = StoredFloats(16 * 60000, 0, {}); }, false},
        {"normal signs", [](CompressedMesh& c) { c.m_NormalSigns = StoredInts(5, 0, {}); }, true},
        {"UVs", [](CompressedMesh& c) { c.m_UV = StoredFloats(4 * 5, 0, {}); }, true},
        {"bone indices", [](CompressedMesh& c) { c.m_BoneIndices = StoredInts(c.m_BoneIndices.GetNumItems(), 0, {}); },
         true},
    };
    Mesh* mesh = MakeFull(4);
    for (const Case& c : kCases)
    {
        CompressedMesh compressed;
        compressed.Compress(*mesh, 1);
        c.damage(compressed);
        Mesh* read = Make();
        log.Clear();
        // Accepted cases return true with no report, refused ones return false and name the field
        // after "the stored".
        EXPECT_EQ(compressed.Decompress(*read), c.isAccepted) << c.field;
        EXPECT_EQ(log.Contains(std::string("the stored ") + c.field), !c.isAccepted) << c.field;
        // Whatever is accepted, the read mesh never holds more than the source's 5 vertices, 9
        // indices and 1 bind pose.
        EXPECT_LE(read->GetVertexCount(), 5) << c.field;
        EXPECT_LE(read->GetTotalIndexCount(), 9) << c.field;
        EXPECT_LE(read->GetBindposes().size(), 1u) << c.field;
    }
}

// Two degenerate triangles: every index is 0, which the compressor stores in no bits and no bytes.
TEST_F(MeshStorageTest, AllZeroIndicesAreStoredInNoBitsAndReadBackWhole)
{
    Mesh* mesh = Make();
    const Vector3f vertices[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const uint32_t zeros[6] = {};
    ASSERT_TRUE(mesh->SetVertices(vertices, 3));
    ASSERT_TRUE(mesh->SetTriangles(zeros, 6, 0));
    mesh->SetMeshCompression(1);
    CompressedMesh compressed;
    compressed.Compress(*mesh, 1);
    // Six items are stored, but in 0 bits and an empty data block.
    EXPECT_EQ(compressed.m_Triangles.GetNumItems(), 6u);
    EXPECT_EQ(compressed.m_Triangles.GetBitSize(), 0);
    EXPECT_TRUE(compressed.m_Triangles.GetData().empty());

    Mesh* read = RoundTrip(*mesh);
    // gtest evaluates the streamed message only when the check fails, so front() runs only when
    // the log has an entry.
    EXPECT_EQ(log.Count(), 0u) << log.Entries().front().message;
    std::vector<uint32_t> triangles;
    read->GetTriangles(triangles);
    EXPECT_EQ(triangles, std::vector<uint32_t>(6, 0));
    EXPECT_EQ(read->GetVertexCount(), 3);
}

TEST_F(MeshStorageTest, StoredCountsBeyondWhatAMeshHoldsAreRefusedOnReading)
{
    // A compressed mesh whose stored index list became items of 0 bits, many more than its submesh draws (as the
    // damaged file of 53 bytes gave it) or more than a mesh may hold.
    struct Case
    {
        uint32_t count;
        const char* report;
        int indicesKept;
    };
    const Case kCases[] = {
        {7960949, "Mesh '': the stored indices past its submeshes do not fit the mesh and were left out", 9},
        {(1u << 24) + 1, "Mesh '': the stored indices do not fit the mesh and were left out", 0},
    };
    Mesh* compressedMesh = MakeFull(4);
    compressedMesh->SetMeshCompression(1);
    const std::vector<unsigned char> written = WriteObject(*compressedMesh);
    CompressedMesh stored;
    stored.Compress(*compressedMesh, 1);
    // The packed indices are written alone so their byte run can be found inside the whole written
    // mesh.
    const std::vector<unsigned char> triangles = WriteToBytes(stored.m_Triangles);
    for (const Case& c : kCases)
    {
        std::vector<unsigned char> bytes = written;
        // The first 4 bytes of that run are the item count, and the last 4 are the bit size.
        const auto at = std::search(bytes.begin(), bytes.end(), triangles.begin(), triangles.end());
        ASSERT_NE(at, bytes.end());
        memcpy(&*at, &c.count, 4);
        *(at + static_cast<ptrdiff_t>(triangles.size()) - 4) = 0; // the bit size
        Mesh* read = Make();
        log.Clear();
        ReadObject(*read, bytes);
        EXPECT_TRUE(log.Contains(c.report)) << c.count;
        std::vector<uint32_t> kept;
        read->GetTriangles(kept);
        // With 0 bits every kept index decodes as 0: the first case keeps the 9 its submesh draws,
        // the second keeps none.
        EXPECT_EQ(kept, std::vector<uint32_t>(static_cast<size_t>(c.indicesKept), 0)) << c.count;
        EXPECT_EQ(read->GetVertexCount(), 5) << "the positions are kept";
    }

    // A plain mesh whose second submesh covers the first one's indices again.
    Mesh* plain = MakeFull(4);
    plain->SetSubMeshCount(2);
    const uint32_t triangle[3] = {0, 1, 2};
    plain->SetTriangles(triangle, 3, 1);
    std::vector<unsigned char> bytes = WriteObject(*plain);
    // The second submesh's firstByte and indexCount (after name, flag, count and the first submesh's 48 bytes).
    const size_t second = 4 + 4 + 4 + 48;
    // firstByte 0 and indexCount 9 make submesh 1 cover submesh 0's indices, so the submeshes
    // claim 18 of the 12 stored indices.
    const uint32_t overlap[2] = {0, 9};
    memcpy(bytes.data() + second, overlap, sizeof(overlap));
    log.Clear();
    Mesh* read = Make();
    ReadObject(*read, bytes);
    EXPECT_TRUE(log.Contains("its submeshes hold more indices than its index buffer"));
    // All indices are dropped, while the vertices are kept.
    EXPECT_EQ(read->GetTotalIndexCount(), 0);
    EXPECT_EQ(read->GetVertexCount(), 5);
}
