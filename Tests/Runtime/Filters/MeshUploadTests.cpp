#include "Tests/Runtime/GfxDevice/RecordingDeviceFixture.h"

#include <cmath>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"

namespace
{
uint32_t Bit(int channel)
{
    // The mask of a single shader channel, used to build requested, missing and uploaded channel
    // sets.
    return 1u << channel;
}
// Drawing always asks for positions along with the channels of its pass.
uint32_t With(int channel)
{
    return Bit(kShaderChannelVertex) | Bit(channel);
}

class MeshUploadTest : public RecordingDeviceFixture
{
protected:
    void SetUp() override
    {
        SetUpEngineClassesOnce();
        RecordingDeviceFixture::SetUp();
        mesh = CreateTestObject<Mesh>();
        const Vector3f vertices[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        const Vector3f normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        const Vector2f uv[3] = {{0, 0}, {1, 0}, {0, 1}};
        const uint32_t triangle[3] = {0, 1, 2};
        mesh->SetVertices(vertices, 3);
        mesh->SetNormals(normals, 3);
        mesh->SetUV(uv, 3);
        mesh->SetTriangles(triangle, 3, 0);
        // The setters above may already have recorded device calls; clearing here makes the first
        // GetSharedVBO the first counted upload.
        recorder.Clear();
    }
    void TearDown() override
    {
        DestroySingleObject(mesh);
        RecordingDeviceFixture::TearDown();
    }
    size_t VertexUploads() const { return recorder.Count("BufferData"); }

    Mesh* mesh = nullptr;
};
} // namespace

TEST_F(MeshUploadTest, UploadsAreLazyAndTheChannelSetOnlyGrows)
{
    uint32_t missing = 0;
    ASSERT_NE(mesh->GetSharedVBO(With(kShaderChannelNormal), missing), nullptr);
    EXPECT_EQ(missing, 0u);
    // Vertex plus normal is the first request, so exactly one upload happens.
    EXPECT_EQ(VertexUploads(), 1u);
    mesh->GetSharedVBO(With(kShaderChannelTexCoord0), missing);
    EXPECT_EQ(VertexUploads(), 2u) << "a new channel re-sends the vertices";
    // The uploaded set is the union of every request so far, so a later normal-only request is a
    // subset and needs no upload.
    EXPECT_EQ(mesh->GetUploadedChannels(),
              Bit(kShaderChannelVertex) | Bit(kShaderChannelNormal) | Bit(kShaderChannelTexCoord0));
    mesh->GetSharedVBO(With(kShaderChannelNormal), missing);
    EXPECT_EQ(VertexUploads(), 2u) << "nothing changed, nothing new asked for";

    // Tangents: asked for once, missing from then on, without further uploads.
    mesh->GetSharedVBO(With(kShaderChannelTangent), missing);
    // The mesh has no tangents, so the channel is reported missing; the request still costs one
    // upload, and repeating it costs none.
    EXPECT_EQ(missing, Bit(kShaderChannelTangent));
    EXPECT_EQ(VertexUploads(), 3u);
    mesh->GetSharedVBO(With(kShaderChannelTangent), missing);
    EXPECT_EQ(missing, Bit(kShaderChannelTangent));
    EXPECT_EQ(VertexUploads(), 3u);
}

TEST_F(MeshUploadTest, MissingChannelsAreStoodInFor)
{
    VertexBufferData data;
    uint32_t missing = 0;
    // Neither colours nor second UVs were set, yet nothing is reported missing: both are filled in
    // rather than left out.
    mesh->ExtractVertexData(data, Bit(kShaderChannelColor) | Bit(kShaderChannelTexCoord1), missing);
    EXPECT_EQ(missing, 0u);
    ASSERT_EQ(mesh->GetColors().size(), 3u) << "colours are made white";
    EXPECT_EQ(mesh->GetColors()[1], ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(data.channels[kShaderChannelTexCoord1], mesh->GetUV().data()) << "the first UVs stand in";
}

TEST_F(MeshUploadTest, SkinInfluencesAreDerivedOnceAndNeverNaN)
{
    BoneInfluence influences[3];
    influences[0].weight[0] = 0.5F, influences[0].weight[1] = 0.25F, influences[0].weight[2] = 0.25F;
    influences[0].boneIndex[0] = 4, influences[0].boneIndex[1] = 7;
    influences[1].boneIndex[0] = 2; // all weights zero
    influences[2].weight[0] = 1.0F, influences[2].boneIndex[0] = 9;
    // Vertex 0 has weights 0.5, 0.25 and 0.25, vertex 1 has all zero weights, vertex 2 has one
    // full weight on bone 9.
    ASSERT_TRUE(mesh->SetBoneWeights(influences, 3));
    const auto* two = static_cast<const BoneInfluence2*>(mesh->GetSkinInfluences(2));
    ASSERT_NE(two, nullptr);
    // Keeping the two largest weights of vertex 0 and renormalising gives 0.5 / 0.75 = 2/3 and
    // 0.25 / 0.75 = 1/3.
    EXPECT_NEAR(two[0].weight[0], 2.0F / 3, 1e-6);
    EXPECT_NEAR(two[0].weight[1], 1.0F / 3, 1e-6);
    // Vertex 1 would divide by a zero weight sum; the derived weights must still be numbers.
    EXPECT_FALSE(std::isnan(two[1].weight[0]) || std::isnan(two[1].weight[1]));
    EXPECT_EQ(two[3].boneIndex[0], 4) << "the extra record repeats vertex 0's bones";
    // One-bone influences are read as one int per vertex: vertex 2's only bone, 9, is expected at
    // index 2 and at index 3, one past the last vertex.
    const auto* one = static_cast<const int*>(mesh->GetSkinInfluences(1));
    EXPECT_EQ(one[2], 9);
    EXPECT_EQ(one[3], 9);
    mesh->SetBoneWeights(nullptr, 0);
    // Once the weights are cleared, no influence format can be produced.
    EXPECT_EQ(mesh->GetSkinInfluences(4), nullptr);
}
