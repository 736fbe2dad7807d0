/*
 * Checks the fixed-layout vertex transform routines and the 4x4 matrix multiply routines against
 * generic code. The first test runs every form (position; position and normal; position, normal
 * and tangent) with 0 to 5 copied words through the fixed routine, TransformVerticesStrided and
 * TransformVerticesStridedGeneric, and needs all three to agree exactly. The remaining tests pin
 * single cases: stride skipping, which fields a translation moves, the tangent's w, field order
 * when the first UV is absent, and zero counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Filters/Deformation/SkinGeneric.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/TransformVertex.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Quaternionf.h"

namespace
{
Matrix4x4f Translation(const Vector3f& v)
{
    Matrix4x4f m;
    m.SetTranslate(v);
    return m;
}

// Translation, rotation about the normalised (1, 2, 3) axis and non-uniform scale together, so a
// mixed-up row, column or normal path changes the result.
Matrix4x4f SomeTRS(float angle)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1.5F, -2, 0.25F), AxisAngleToQuaternion(Normalize(Vector3f(1, 2, 3)), angle),
             Vector3f(1, 2, 0.5F));
    return m;
}

std::vector<float> RandomFloats(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-4, 4);
    std::vector<float> out(count);
    for (float& f : out)
        f = value(random);
    return out;
}

// Reads a byte buffer back as floats; trailing bytes short of a whole float are dropped.
std::vector<float> Floats(const std::vector<uint8_t>& bytes)
{
    std::vector<float> out(bytes.size() / 4);
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

using XYZRoutine = void (*)(const void*, const void*, const void*, const float*, void*, int);
using XYZNTRoutine = void (*)(const void*, const void*, const void*, const float*, void*, int, const void*);
// Each table is indexed by the number of copied 4-byte words, 0 to 5.
const XYZRoutine kXYZ[6] = {&s_TransformVertices_Strided_XYZ_0_VFP, &s_TransformVertices_Strided_XYZ_1_VFP,
                            &s_TransformVertices_Strided_XYZ_2_VFP, &s_TransformVertices_Strided_XYZ_3_VFP,
                            &s_TransformVertices_Strided_XYZ_4_VFP, &s_TransformVertices_Strided_XYZ_5_VFP};
const XYZRoutine kXYZN[6] = {&s_TransformVertices_Strided_XYZN_0_VFP, &s_TransformVertices_Strided_XYZN_1_VFP,
                             &s_TransformVertices_Strided_XYZN_2_VFP, &s_TransformVertices_Strided_XYZN_3_VFP,
                             &s_TransformVertices_Strided_XYZN_4_VFP, &s_TransformVertices_Strided_XYZN_5_VFP};
const XYZNTRoutine kXYZNT[6] = {&s_TransformVertices_Strided_XYZNT_0_VFP, &s_TransformVertices_Strided_XYZNT_1_VFP,
                                &s_TransformVertices_Strided_XYZNT_2_VFP, &s_TransformVertices_Strided_XYZNT_3_VFP,
                                &s_TransformVertices_Strided_XYZNT_4_VFP, &s_TransformVertices_Strided_XYZNT_5_VFP};
} // namespace

TEST(TransformVertices, FixedRoutinesMatchTheGenericLoopForEveryFormAndWordCount)
{
    // Interleaved: position, normal, colour, uv, uv1, tangent (64 bytes); the copied words are the colour and the
    // UVs picked by N, as TransformVerticesStrided picks them.
    const int kCount = 7, kStride = 64;
    // 16 floats per 64-byte vertex; the field offsets below are in bytes.
    const std::vector<float> source = RandomFloats(kCount * kStride / 4, 1);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(source.data());
    const Matrix4x4f m = SomeTRS(0.8F);
    struct Words
    {
        bool color, uv, uv1;
    };
    // Entry n gives n copied words: colour is one word, uv two and uv1 two, so all three make 5.
    const Words kWords[6] = {{false, false, false}, {true, false, false}, {false, true, false},
                             {true, true, false},   {false, true, true},  {true, true, true}};
    for (int form = 0; form < 3; ++form)
        for (int n = 0; n < 6; ++n)
        {
            const uint8_t* normal = form > 0 ? base + 12 : nullptr;
            const uint8_t* tangent = form == 2 ? base + 48 : nullptr;
            const uint8_t* color = kWords[n].color ? base + 24 : nullptr;
            const uint8_t* uv = kWords[n].uv ? base + 28 : nullptr;
            const uint8_t* uv1 = kWords[n].uv1 ? base + 36 : nullptr;
            // The routines take one pointer to the copied words, the first field present; the
            // words run on contiguously from there because colour, uv and uv1 lie back to back at
            // bytes 24 to 43.
            const uint8_t* extra = color ? color : uv ? uv : uv1;
            // Output vertices are packed: 12 bytes of position, 12 of normal, 4 per copied word
            // and 16 of tangent, so form 2 with n = 5 gives 60 bytes.
            const size_t size = 12 + (normal ? 12 : 0) + 4 * n + (tangent ? 16 : 0);
            std::vector<uint8_t> expected(size * kCount), routine(size * kCount), chosen(size * kCount);
            TransformVerticesStridedGeneric(base, normal, color, uv, uv1, tangent, expected.data(), m, kCount, kStride);
            const uint8_t* end = base + kCount * kStride;
            if (form == 2)
                kXYZNT[n](base, end, extra, m.GetPtr(), routine.data(), kStride, tangent);
            else
                (form == 1 ? kXYZN : kXYZ)[n](base, end, extra, m.GetPtr(), routine.data(), kStride);
            TransformVerticesStrided(base, normal, color, uv, uv1, tangent, chosen.data(), m, kCount, kStride);
            // Exact equality: the fixed routines must produce the same floats as the generic loop,
            // not just close ones.
            EXPECT_EQ(Floats(routine), Floats(expected)) << "form " << form << " N " << n;
            EXPECT_EQ(Floats(chosen), Floats(expected)) << "form " << form << " N " << n;
        }
}

TEST(TransformVertices, EdgeCasesOfTheFixedRoutines)
{
    // XYZ_0, identity, stride 20: the positions come out packed.
    const float strided[10] = {1, 2, 3, 77, 78, 4, 5, 6, 79, 80};
    float packed[6] = {};
    // Stride 20 skips the two filler floats after each position; the end pointer marks where the
    // source stops.
    s_TransformVertices_Strided_XYZ_0_VFP(strided, strided + 10, nullptr, Matrix4x4f::identity.GetPtr(), packed, 20);
    EXPECT_EQ(std::vector<float>(packed, packed + 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));

    // XYZN_2, translation only: positions move, the normal and the two words stay.
    const float vertex[8] = {1, 1, 1, 0, 1, 0, 0.25F, 0.75F};
    float moved[8] = {};
    const Matrix4x4f shift = Translation(Vector3f(10, 0, 0));
    // The two copied words start at float 6; the translation moves the position but not the
    // normal.
    s_TransformVertices_Strided_XYZN_2_VFP(vertex, vertex + 8, vertex + 6, shift.GetPtr(), moved, 32);
    EXPECT_EQ(std::vector<float>(moved, moved + 8), (std::vector<float>{11, 1, 1, 0, 1, 0, 0.25F, 0.75F}));

    // XYZNT_0, 90 degrees about z: the tangent (1, 0, 0, -1) becomes (0, 1, 0, -1).
    Matrix4x4f turn;
    turn.SetTR(Vector3f::zero, AxisAngleToQuaternion(Vector3f::zAxis, kPI / 2));
    const float withTangent[10] = {0, 0, 0, 0, 0, 1, 1, 0, 0, -1};
    float turned[10] = {};
    // The tangent pointer is passed on its own, at float 6, and its w must come through unchanged.
    s_TransformVertices_Strided_XYZNT_0_VFP(withTangent, withTangent + 10, nullptr, turn.GetPtr(), turned, 40,
                                            withTangent + 6);
    EXPECT_NEAR(turned[6], 0, 1e-6F);
    EXPECT_NEAR(turned[7], 1, 1e-6F);
    EXPECT_NEAR(turned[8], 0, 1e-6F);
    EXPECT_EQ(turned[9], -1);
}

TEST(TransformVertices, StridedWithColourAndSecondUVOnlyWritesThemInOrderAndCountZeroWritesNothing)
{
    // position, colour, uv1 (no first UV): 24-byte vertices; the generic loop writes them in that order.
    const uint32_t white = 0xFFFFFFFFu;
    float source[6] = {1, 2, 3, 0, 0.5F, 0.25F};
    // The colour is stored as raw bits and later compared with memcmp, as a packed colour word
    // rather than a float value.
    std::memcpy(&source[3], &white, 4);
    float out[6] = {};
    const Matrix4x4f shift = Translation(Vector3f(0, 0, 1));
    // Output is position, colour, uv1 with no gap where the first UV would be; the shift takes z
    // from 3 to 4.
    TransformVerticesStrided(source, nullptr, &source[3], nullptr, &source[4], nullptr, out, shift, 1, 24);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[2], 4);
    EXPECT_EQ(std::memcmp(&out[3], &white, 4), 0);
    EXPECT_EQ(out[4], 0.5F);
    EXPECT_EQ(out[5], 0.25F);

    float untouched[3] = {9, 9, 9};
    // A count of zero must leave the output untouched.
    TransformVerticesStrided(source, nullptr, nullptr, nullptr, nullptr, nullptr, untouched, shift, 0, 24);
    EXPECT_EQ(untouched[0], 9);
}

TEST(MatrixRoutines, ProductOfTranslationAndScaleAndTheArrayForm)
{
    const Matrix4x4f t = Translation(Vector3f(1, 2, 3));
    Matrix4x4f s, out;
    s.SetScale(Vector3f(2, 2, 2));
    // Matrices are column-major, so the translation lands in elements 12 to 14; translation times
    // scale scales the basis by 2 and leaves the translation as it is.
    MultiplyMatrices4x4_VFP(t.GetPtr(), s.GetPtr(), out.GetPtr());
    const float expected[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    EXPECT_EQ(std::vector<float>(out.m_Data, out.m_Data + 16), std::vector<float>(expected, expected + 16));

    const Matrix4x4f a[2] = {t, SomeTRS(0.3F)}, b[2] = {s, SomeTRS(-1.1F)};
    Matrix4x4f products[3];
    // Zeroed as a sentinel to show the array form writes only count results.
    products[2].SetZero();
    MultiplyMatrixArray4x4_VFP(a[0].m_Data, b[0].m_Data, products[0].m_Data, 2);
    for (int i = 0; i < 2; ++i)
    {
        const Matrix4x4f product = a[i] * b[i];
        // memcmp demands bit-for-bit agreement with operator*.
        EXPECT_EQ(std::memcmp(&products[i], &product, sizeof(Matrix4x4f)), 0) << i;
    }
    EXPECT_EQ(products[2].m_Data[0], 0) << "nothing past count";
    MultiplyMatrixArray4x4_VFP(a[0].m_Data, b[0].m_Data, products[2].m_Data, 0);
    EXPECT_EQ(products[2].m_Data[0], 0);
}
