/*
 * Checks DeformSkinnedMesh and the packed per-bone-count skinning routines against hand-computed
 * results and against each other. SkinCase builds reproducible random vertices, bones, bind poses
 * and one-, two- and four-bone influences. Info turns these into a SkinMeshInfo whose pointers
 * point into the case's own vectors, so a case must outlive each deform and its vectors must not
 * be reassigned between Info and the call. The output starts filled with -123 so untouched floats
 * stand out. Running equal cases with and without a bounds box compares the path that also
 * computes bounds with the one that does not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Filters/Deformation/SkinGeneric.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Quaternionf.h"

namespace
{
// Wraps SetTR so bones and poses can be written inline; with the default rotation the result is a
// pure translation.
Matrix4x4f TR(const Vector3f& position, const Quaternionf& rotation = Quaternionf::identity())
{
    Matrix4x4f m;
    m.SetTR(position, rotation);
    return m;
}

// Vertices of `floats` floats each and the bones that move them, with root and bind poses set to identity unless a
// test changes them.
struct SkinCase
{
    int floatsPerVertex;
    int vertexCount;
    // Interleaved vertex data, floatsPerVertex floats per vertex, with the position first and,
    // when normals are skinned, the normal at byte 12 as Info sets it.
    std::vector<float> source;
    // Filled with -123 by the constructor; any float still holding it after a deform was not
    // written.
    std::vector<float> out;
    std::vector<Matrix4x4f> bones;
    std::vector<Matrix4x4f> bindPoses;
    // Influences for each bone count; the two- and one-bone lists hold one entry more than
    // vertexCount, as the constructor's last steps show.
    std::vector<BoneInfluence> weights4;
    std::vector<BoneInfluence2> weights2;
    std::vector<int> weights1;
    // Starts away from the origin with a non-zero size so a test can see whether the deform
    // rewrote it.
    AABB bounds{Vector3f(9, 9, 9), Vector3f(9, 9, 9)};

    SkinCase(int floats, int count, int boneCount) : floatsPerVertex(floats), vertexCount(count)
    {
        // The seed depends only on floats and count, so two cases built with the same arguments
        // get identical vertices, bones and weights, which the comparison tests rely on.
        std::mt19937 random(static_cast<unsigned>(floats * 131 + count));
        std::uniform_real_distribution<float> value(-2, 2);
        source.resize(static_cast<size_t>(floats * count));
        for (float& f : source)
            f = value(random);
        out.assign(source.size(), -123.0F);
        for (int b = 0; b < boneCount; ++b)
        {
            bones.push_back(TR(Vector3f(value(random), value(random), value(random)),
                               AxisAngleToQuaternion(Normalize(Vector3f(1, float(b), 2)), value(random))));
            // Each bind pose is a translation of half the bone index along x, so only bone 0's
            // palette entry equals its bone matrix.
            bindPoses.push_back(TR(Vector3f(0.5F * float(b), 0, 0)));
        }
        // Bone indices are drawn independently, so one vertex may name the same bone twice;
        // weights start at 0.05 so no divisor below can be zero.
        std::uniform_int_distribution<int> bone(0, boneCount - 1);
        std::uniform_real_distribution<float> weight(0.05F, 1);
        for (int v = 0; v < count; ++v)
        {
            BoneInfluence influence;
            float sum = 0;
            for (int i = 0; i < 4; ++i)
            {
                influence.weight[i] = weight(random);
                influence.boneIndex[i] = bone(random);
                sum += influence.weight[i];
            }
            // After this the four weights sum to 1.
            for (float& w : influence.weight)
                w /= sum;
            weights4.push_back(influence);
            // The two-bone weights are the first two renormalised: with normalised weights 0.2 and
            // 0.3, two is 0.5 and they become 0.4 and 0.6. The single-bone index is the first one,
            // so all three lists name the same leading bones.
            const float two = influence.weight[0] + influence.weight[1];
            weights2.push_back({{influence.weight[0] / two, influence.weight[1] / two},
                                {influence.boneIndex[0], influence.boneIndex[1]}});
            weights1.push_back(influence.boneIndex[0]);
        }
        // Each smaller list gets one entry past the last vertex; the tests that replace these
        // lists by hand keep such an extra entry too.
        weights2.push_back(weights2.front());
        weights1.push_back(weights1.back());
    }

    // Any bonesPerVertex other than 4 or 2 hands over the single-bone index list, which is what
    // the unsupported-count test passes for 0, 3 and 5. Offsets and strides are in bytes: a vertex
    // of 8 floats has a 32-byte stride and its normal 12 bytes in, right after the position.
    SkinMeshInfo Info(int bonesPerVertex, bool normals, int copyOffset, int copySize, bool withBounds)
    {
        SkinMeshInfo info;
        info.rootMatrix.SetIdentity();
        info.boneMatrices = bones.data();
        info.bindPoses = bindPoses.data();
        info.boneCount = static_cast<int>(bones.size());
        info.bonesPerVertex = bonesPerVertex;
        info.influences = bonesPerVertex == 4   ? static_cast<const void*>(weights4.data())
                          : bonesPerVertex == 2 ? static_cast<const void*>(weights2.data())
                                                : static_cast<const void*>(weights1.data());
        info.inVertices = source.data();
        info.outVertices = out.data();
        info.inStride = info.outStride = floatsPerVertex * 4;
        info.skinNormals = normals;
        info.normalOffset = 12;
        info.copyOffset = copyOffset;
        info.copySize = copySize;
        info.vertexCount = vertexCount;
        info.bounds = withBounds ? &bounds : nullptr;
        return info;
    }
};

// The tolerance is relative to b once |b| exceeds 1: with b = 100 and the default, differences up
// to 0.001 pass. The negated <= makes a NaN on either side a mismatch; vectors of different sizes
// never match.
bool NearlyEqual(const std::vector<float>& a, const std::vector<float>& b, float tolerance = 1e-5F)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(std::fabs(a[i] - b[i]) <= tolerance * std::max(1.0F, std::fabs(b[i]))))
            return false;
    return true;
}
} // namespace

TEST(Skinning, TwoBonesHalfAndHalfMoveTheOriginBetweenThem)
{
    for (int bonesPerVertex : {2, 4})
    {
        SkinCase skin(3, 1, 2);
        // Both bones weigh one half, so the origin goes to 0.5 * (2, 0, 0) + 0.5 * (0, 2, 0) = (1,
        // 1, 0) with two or four bones; a copy size of 0 copies nothing.
        skin.source = {0, 0, 0};
        skin.bones = {TR(Vector3f(2, 0, 0)), TR(Vector3f(0, 2, 0))};
        skin.bindPoses = {Matrix4x4f::identity, Matrix4x4f::identity};
        skin.weights4 = {BoneInfluence{{0.5F, 0.5F, 0, 0}, {0, 1, 0, 0}}};
        // The second two-bone entry is the extra one past the only vertex.
        skin.weights2 = {{{0.5F, 0.5F}, {0, 1}}, {{0, 0}, {0, 1}}};
        DeformSkinnedMesh(skin.Info(bonesPerVertex, false, 12, 0, true));
        EXPECT_EQ(skin.out, (std::vector<float>{1, 1, 0})) << bonesPerVertex << " bones";
        EXPECT_EQ(skin.bounds.GetCenter(), Vector3f(1, 1, 0)) << "one vertex: its own position";
        EXPECT_EQ(skin.bounds.GetExtent(), Vector3f::zero);
    }
}

TEST(Skinning, EveryLayoutGivesTheSameVerticesWithAndWithoutBounds)
{
    // floats per vertex, normals, copy offset and size: position + normal + uv (fixed layout), + colour (general),
    // + two UVs (four copied words), position + uv (no normals).
    struct Layout
    {
        int floats;
        bool normals;
        int copyOffset, copySize;
    };
    const Layout kLayouts[] = {
        {8, true, 24, 8}, {9, true, 24, 12}, {10, true, 24, 16}, {5, false, 12, 8}, {7, false, 12, 16}};
    for (const Layout& layout : kLayouts)
        for (int bonesPerVertex : {1, 2, 4})
        {
            // Equal arguments give equal data, so the two runs differ only in the bounds pointer
            // and must give the same vertices.
            SkinCase plain(layout.floats, 9, 5), bounded(layout.floats, 9, 5);
            DeformSkinnedMesh(plain.Info(bonesPerVertex, layout.normals, layout.copyOffset, layout.copySize, false));
            DeformSkinnedMesh(bounded.Info(bonesPerVertex, layout.normals, layout.copyOffset, layout.copySize, true));
            EXPECT_TRUE(NearlyEqual(plain.out, bounded.out)) << layout.floats << " floats, " << bonesPerVertex;
            // Reference: the blended matrix applied by hand to the first vertex.
            Matrix4x4f blended;
            blended.SetZero();
            for (int i = 0; i < bonesPerVertex; ++i)
            {
                const float weight = bonesPerVertex == 1   ? 1.0F
                                     : bonesPerVertex == 2 ? plain.weights2[0].weight[i]
                                                           : plain.weights4[0].weight[i];
                // The bone indices come from weights4 for every count, which holds because the
                // two- and one-bone lists copy its leading indices.
                const int bone = plain.weights4[0].boneIndex[i];
                // Palette entry for the bone: bone matrix times bind pose; the root matrix is
                // identity here and so left out.
                const Matrix4x4f palette = plain.bones[bone] * plain.bindPoses[bone];
                for (int e = 0; e < 16; ++e)
                    blended.m_Data[e] += weight * palette.m_Data[e];
            }
            const Vector3f p = blended.MultiplyPoint3(Vector3f(plain.source[0], plain.source[1], plain.source[2]));
            EXPECT_TRUE(NearlyEqual({plain.out[0], plain.out[1], plain.out[2]}, {p.x, p.y, p.z}));
            if (layout.normals)
            {
                // MultiplyVector3 ignores the translation column, as a normal must.
                const Vector3f n = blended.MultiplyVector3(Vector3f(plain.source[3], plain.source[4], plain.source[5]));
                EXPECT_TRUE(NearlyEqual({plain.out[3], plain.out[4], plain.out[5]}, {n.x, n.y, n.z}));
            }
            // copyOffset is in bytes, so it is divided by 4 to index floats: 24 becomes float 6,
            // the first UV float.
            const int firstCopied = layout.copyOffset / 4;
            for (int v = 0; v < plain.vertexCount; ++v)
                for (int w = 0; w < layout.copySize / 4; ++w)
                {
                    const size_t at = static_cast<size_t>(v * layout.floats + firstCopied + w);
                    ASSERT_EQ(plain.out[at], plain.source[at]) << "copied words stay";
                }
            // Every skinned position must lie in the computed box, with a small float slack.
            const Vector3f minimum = bounded.bounds.GetMin(), maximum = bounded.bounds.GetMax();
            for (int v = 0; v < bounded.vertexCount; ++v)
                for (int axis = 0; axis < 3; ++axis)
                {
                    const float value = bounded.out[static_cast<size_t>(v * layout.floats + axis)];
                    EXPECT_GE(value, minimum[axis] - 1e-5F);
                    EXPECT_LE(value, maximum[axis] + 1e-5F);
                }
        }
}

TEST(Skinning, TangentsTurnWithTheNormalAndKeepTheirSign)
{
    // position, normal, uv, tangent (12 floats); a quarter turn about z.
    SkinCase skin(12, 1, 1);
    // The tangent sits at floats 8 to 11 with w = -1; the quarter turn maps x onto y for position,
    // normal and tangent, while the UV and the tangent's w stay.
    skin.source = {1, 0, 0, 1, 0, 0, 0.5F, 0.5F, 1, 0, 0, -1};
    skin.out.assign(12, 0);
    skin.bones = {TR(Vector3f::zero, AxisAngleToQuaternion(Vector3f::zAxis, kPI / 2))};
    skin.bindPoses = {Matrix4x4f::identity};
    // The only vertex plus the extra entry, both on bone 0.
    skin.weights1 = {0, 0};
    for (bool withBounds : {false, true})
    {
        SkinMeshInfo info = skin.Info(1, true, 24, 8, withBounds);
        // Twelve floats need a 48-byte stride; tangent offset 32 is float 8, right after the UV.
        info.inStride = info.outStride = 48;
        info.skinTangents = true;
        info.tangentOffset = 32;
        DeformSkinnedMesh(info);
        const std::vector<float> expected = {0, 1, 0, 0, 1, 0, 0.5F, 0.5F, 0, 1, 0, -1};
        EXPECT_TRUE(NearlyEqual(skin.out, expected, 1e-6F)) << withBounds;
    }
}

TEST(Skinning, IdentityKeepsVerticesAndOppositeTurnsShortenTheNormal)
{
    // With identity bones and bind poses the weights, summing to 1, blend to the identity, and the
    // output must match the input exactly.
    SkinCase still(8, 4, 2);
    for (Matrix4x4f& bone : still.bones)
        bone.SetIdentity();
    for (Matrix4x4f& pose : still.bindPoses)
        pose.SetIdentity();
    DeformSkinnedMesh(still.Info(4, true, 24, 8, false));
    EXPECT_EQ(still.out, still.source);

    SkinCase bent(8, 1, 2);
    // A unit normal along x turned by +45 and -45 degrees gives (0.707, 0.707, 0) and (0.707,
    // -0.707, 0); the half-and-half blend is (0.707, 0, 0), of length sqrt(0.5), which the kernel
    // leaves unnormalised.
    bent.source = {0, 0, 0, 1, 0, 0, 0, 0};
    bent.bones = {TR(Vector3f::zero, AxisAngleToQuaternion(Vector3f::zAxis, kPI / 4)),
                  TR(Vector3f::zero, AxisAngleToQuaternion(Vector3f::zAxis, -kPI / 4))};
    bent.bindPoses = {Matrix4x4f::identity, Matrix4x4f::identity};
    bent.weights2 = {{{0.5F, 0.5F}, {0, 1}}, {{0, 0}, {0, 1}}};
    DeformSkinnedMesh(bent.Info(2, true, 24, 8, false));
    EXPECT_NEAR(Magnitude(Vector3f(bent.out[3], bent.out[4], bent.out[5])), std::sqrt(0.5F), 1e-6F)
        << "not renormalised";
}

TEST(Skinning, RootMatrixTakesOutTheRenderersPlacement)
{
    SkinCase skin(3, 1, 1);
    skin.source = {1, 0, 0};
    skin.bones = {TR(Vector3f(5, 0, 0))};
    skin.bindPoses = {Matrix4x4f::identity};
    skin.weights1 = {0, 0};
    // The bone moves (1, 0, 0) to (6, 0, 0) and the root matrix's -5 along x takes it back, so the
    // output equals the input.
    SkinMeshInfo info = skin.Info(1, false, 12, 0, false);
    info.rootMatrix = TR(Vector3f(-5, 0, 0)); // the renderer stands at (5, 0, 0)
    DeformSkinnedMesh(info);
    EXPECT_EQ(skin.out, (std::vector<float>{1, 0, 0}));
}

TEST(Skinning, UnsupportedBoneCountsWriteNothingAndGiveAZeroBox)
{
    // For these counts the vertex buffer must keep its -123 fill and the box, which started at (9,
    // 9, 9), must come back with zero centre and zero extent.
    for (int bonesPerVertex : {0, 3, 5})
    {
        SkinCase skin(8, 3, 2);
        DeformSkinnedMesh(skin.Info(bonesPerVertex, true, 24, 8, true));
        EXPECT_EQ(skin.out, std::vector<float>(skin.source.size(), -123.0F)) << bonesPerVertex;
        EXPECT_EQ(skin.bounds.GetCenter(), Vector3f::zero) << bonesPerVertex;
        EXPECT_EQ(skin.bounds.GetExtent(), Vector3f::zero) << bonesPerVertex;
    }
}

TEST(Skinning, PackedRoutinesMatchThePortableKernelsAndDeclineOtherLayouts)
{
    using Routine = void (*)(const Matrix4x4f*, const void*, const void*, const void*, void*);
    struct Case
    {
        Routine routine;
        int bones, words;
        bool normals;
    };
    const Case kCases[] = {
        {&s_SkinVertices_VFP, 1, 2, true},
        {&s_SkinVertices_Copy4Ints_VFP, 1, 4, true},
        {&s_SkinVertices_NoNormals_VFP, 1, 2, false},
        {&s_SkinVertices_NoNormals_Copy4Ints_VFP, 1, 4, false},
        {&s_SkinVertices2Bones_VFP, 2, 2, true},
        {&s_SkinVertices2Bones_Copy4Ints_VFP, 2, 4, true},
        {&s_SkinVertices2Bones_NoNormals_VFP, 2, 2, false},
        {&s_SkinVertices2Bones_NoNormals_Copy4Ints_VFP, 2, 4, false},
        {&s_SkinVertices4Bones_VFP, 4, 2, true},
        {&s_SkinVertices4Bones_Copy4Ints_VFP, 4, 4, true},
        {&s_SkinVertices4Bones_NoNormals_VFP, 4, 2, false},
        {&s_SkinVertices4Bones_NoNormals_Copy4Ints_VFP, 4, 4, false},
    };
    for (const Case& c : kCases)
    {
        // Fields are the position, the normal when present, then the copied words: with normals
        // and two words that is 8 floats, the copy starting at byte 24.
        const int floats = (c.normals ? 6 : 3) + c.words;
        const int copyOffset = c.normals ? 24 : 12;
        SkinCase portable(floats, 6, 4), packed(floats, 6, 4);
        // Bounds force the portable kernel.
        DeformSkinnedMesh(portable.Info(c.bones, c.normals, copyOffset, 4 * c.words, true));
        SkinMeshInfo info = packed.Info(c.bones, c.normals, copyOffset, 4 * c.words, false);
        // Four palette entries, one per bone of the case, from the root matrix, the bones and the
        // bind poses.
        std::vector<Matrix4x4f> palette(4);
        MultiplyMatrixArrayWithBase4x4(&info.rootMatrix, info.boneMatrices, info.bindPoses, palette.data(), 4);
        const uint8_t* source = reinterpret_cast<const uint8_t*>(packed.source.data());
        // The routine gets the palette, the first and one-past-last source bytes, the influences
        // and the output, but no stride, so it works on vertices made of exactly these fields.
        c.routine(palette.data(), source, source + 4 * packed.source.size(), info.influences, packed.out.data());
        EXPECT_TRUE(NearlyEqual(packed.out, portable.out)) << c.bones << " bones, " << c.words << " words";

        info.palette = palette.data();
        // With the palette set, the dispatcher takes this layout but declines 3 copied words, and
        // declines a stride 4 bytes longer than the fields.
        EXPECT_TRUE(SkinVerticesVFPDispatch(info, c.words, c.normals));
        EXPECT_FALSE(SkinVerticesVFPDispatch(info, 3, c.normals));
        info.inStride = info.outStride = 4 * floats + 4; // something behind the copied words
        EXPECT_FALSE(SkinVerticesVFPDispatch(info, c.words, c.normals));
    }
}

TEST(Skinning, WritesStayInsideTheFieldsOfEachVertex)
{
    // position, normal, uv, then two words no field names (the stride is longer than the fields).
    for (bool withBounds : {false, true})
    {
        // Ten floats per vertex while the fields end after 8, so floats 8 and 9 of every vertex
        // must keep the -123 fill.
        SkinCase skin(10, 7, 3);
        DeformSkinnedMesh(skin.Info(4, true, 24, 8, withBounds));
        for (int v = 0; v < skin.vertexCount; ++v)
            for (int w = 8; w < 10; ++w)
                ASSERT_EQ(skin.out[static_cast<size_t>(v * 10 + w)], -123.0F) << "bytes behind the fields stay";
    }
    // The normal last in the vertex, behind the copied words: the last vertex's normal ends the buffer. The same
    // vertices with the normal in its usual place give the same values.
    const int kUsualToLast[8] = {0, 1, 2, 5, 6, 7, 3, 4};
    for (bool withBounds : {false, true})
    {
        // kUsualToLast maps a float of the usual layout to its place in the other: the position
        // stays at 0 to 2, the usual normal 3 to 5 sits at 5 to 7 and the usual UV 6 to 7 at 3 to
        // 4. Equal arguments give both cases the same bones and weights, so only the vertex floats
        // are rearranged.
        SkinCase last(8, 5, 3), usual(8, 5, 3);
        for (int v = 0; v < 5; ++v)
            for (int i = 0; i < 8; ++i)
                usual.source[static_cast<size_t>(v * 8 + i)] =
                    last.source[static_cast<size_t>(v * 8 + kUsualToLast[i])];
        // The copied UV words start at byte 12, right after the position, and the normal at byte
        // 20, so its last float is the last float of each vertex.
        SkinMeshInfo info = last.Info(2, true, 12, 8, withBounds);
        info.normalOffset = 20;
        DeformSkinnedMesh(info);
        DeformSkinnedMesh(usual.Info(2, true, 24, 8, withBounds));
        for (int v = 0; v < 5; ++v)
            for (int i = 0; i < 8; ++i)
                ASSERT_EQ(last.out[static_cast<size_t>(v * 8 + kUsualToLast[i])],
                          usual.out[static_cast<size_t>(v * 8 + i)])
                    << withBounds << " vertex " << v << " float " << i;
    }
}
