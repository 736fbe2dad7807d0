/*
 * Tests for Matrix4x4f and Matrix3x3f: storage order, product order, the builders, inversion
 * (including singular and aliased input), projections, batch helpers and serialization order.
 * Three local helpers supply inputs. TRS wraps SetTRS. Sequential stores each index as its own
 * value, so memory layout shows up in the results. Transform4 does a full four-component
 * row-by-column product without the library's point and vector shortcuts. Most tests check a
 * builder against a hand-written sum or against products of simpler builders, so each builder is
 * also checked against multiplication.
 */
#include <gtest/gtest.h>

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector4f.h"
#include "Tests/Runtime/Math/TransferRecorder.h"

namespace
{
// Returns by value so a composed matrix can sit inside expressions and initializer lists.
Matrix4x4f TRS(const Vector3f& p, const Quaternionf& q, const Vector3f& s)
{
    Matrix4x4f m;
    m.SetTRS(p, q, s);
    return m;
}

Matrix4x4f Sequential()
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<float>(i);
    return m;
}

// Keeps w instead of dropping it, so a caller can do the perspective divide itself, as the
// projection test does with clip.z / clip.w.
Vector4f Transform4(const Matrix4x4f& m, const Vector4f& v)
{
    Vector4f out;
    for (int r = 0; r < 4; ++r)
        out[r] = m.Get(r, 0) * v.x + m.Get(r, 1) * v.y + m.Get(r, 2) * v.z + m.Get(r, 3) * v.w;
    return out;
}
} // namespace

// Translation sits in storage 12 to 14, the fourth column. Get(2, 1) therefore addresses index 6.
// MultiplyPoint3 adds the translation, while MultiplyVector3 leaves (1, 1, 1) unchanged.
TEST(Matrix4x4f, StorageIsColumnMajorWithTranslationAt12)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    EXPECT_EQ(m[12], 1.0F);
    EXPECT_EQ(m[13], 2.0F);
    EXPECT_EQ(m[14], 3.0F);
    EXPECT_EQ(&m.Get(2, 1), &m.m_Data[2 + 4]);
    EXPECT_EQ(m.MultiplyPoint3(Vector3f(1, 1, 1)), Vector3f(2, 3, 4));
    EXPECT_EQ(m.MultiplyVector3(Vector3f(1, 1, 1)), Vector3f(1, 1, 1));
}

TEST(Matrix4x4f, ProductAppliesTheRightFactorFirst)
{
    Matrix4x4f t, s;
    t.SetTranslate(Vector3f(10, 0, 0));
    s.SetScale(Vector3f(2, 2, 2));
    // t * s on (1, 0, 0) scales first to (2, 0, 0) and then translates to (12, 0, 0). s * t
    // translates to (11, 0, 0) and then scales to (22, 0, 0).
    EXPECT_EQ((t * s).MultiplyPoint3(Vector3f(1, 0, 0)), Vector3f(12, 0, 0));
    EXPECT_EQ((s * t).MultiplyPoint3(Vector3f(1, 0, 0)), Vector3f(22, 0, 0));

    Matrix4x4f a = Sequential(),
               b = TRS(Vector3f(1, 2, 3), AxisAngleToQuaternion(Vector3f::yAxis, 0.7F), Vector3f(1, 2, 3));
    Matrix4x4f out;
    // Reads both operands through pointers and writes out. Each entry is checked against the
    // textbook sum over k of a(r, k) * b(k, c).
    MultiplyMatrices4x4(&out, &a, &b);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float expected = 0.0F;
            for (int k = 0; k < 4; ++k)
                expected += a.Get(r, k) * b.Get(k, c);
            EXPECT_FLOAT_EQ(out.Get(r, c), expected);
        }
    Matrix4x4f inPlace = a;
    // MultiplyInPlace(b) must give a * b, that is, b multiplied on the right. It is compared to
    // the pointer version within 1e-4, not for exact equality.
    inPlace.MultiplyInPlace(b);
    EXPECT_TRUE(CompareApproximately(inPlace, out, 1e-4F));
}

TEST(Matrix4x4f, BuildersMatchTheirProducts)
{
    Vector3f p(1, -2, 3), s(2, 0.5F, -1);
    Quaternionf q = QuaternionNormalize(Quaternionf(0.2F, 0.4F, -0.1F, 0.8F));
    Matrix4x4f t, r, sc, tr;
    t.SetTranslate(p);
    QuaternionToMatrix4x4(q, r);
    sc.SetScale(s);
    tr.SetTR(p, q);
    // SetTRS must equal T * R * S, so scale acts first, then rotation, then translation. SetTR is
    // the same without the scale.
    EXPECT_TRUE(CompareApproximately(TRS(p, q, s), t * r * sc));
    EXPECT_TRUE(CompareApproximately(tr, t * r));

    Matrix4x4f inverse;
    // SetTRInverse(p, q) must undo SetTR(p, q), so inverse * tr returns the identity.
    inverse.SetTRInverse(p, q);
    EXPECT_TRUE(CompareApproximately(inverse * tr, Matrix4x4f::identity));

    Matrix4x4f chained = tr;
    // Translate and Scale return the matrix so calls chain. Each one multiplies on the right, so
    // the chain equals tr * shift * sc.
    chained.Translate(Vector3f(0, 1, 0)).Scale(s);
    Matrix4x4f shift;
    shift.SetTranslate(Vector3f(0, 1, 0));
    EXPECT_TRUE(CompareApproximately(chained, tr * shift * sc));
}

TEST(Matrix4x4f, InvertHandlesRegularSingularAndAliasedInput)
{
    // out starts as Sequential, so matching the identity proves InvertMatrix4x4Full overwrote all
    // of it. The first pointer is the input and the second is the output.
    Matrix4x4f identity = Matrix4x4f::identity, out = Sequential();
    EXPECT_TRUE(InvertMatrix4x4Full(identity.GetPtr(), out.GetPtr()));
    EXPECT_EQ(out.GetPtr()[0], 1.0F);
    EXPECT_TRUE(CompareApproximately(out, Matrix4x4f::identity, 1e-7F));

    struct Case
    {
        Matrix4x4f m;
        bool invertible;
    };
    // Row 1 is set entirely to zero, so the determinant is zero.
    Matrix4x4f zeroRow = TRS(Vector3f(1, 2, 3), Quaternionf::identity(), Vector3f(1, 1, 1));
    zeroRow.Get(1, 0) = zeroRow.Get(1, 1) = zeroRow.Get(1, 2) = zeroRow.Get(1, 3) = 0.0F;
    Matrix4x4f duplicateRow = Matrix4x4f::identity;
    // Rows 0 and 2 both become (1, 2, 4, 8). Two equal rows make the matrix singular.
    for (int c = 0; c < 4; ++c)
        duplicateRow.Get(0, c) = duplicateRow.Get(2, c) = static_cast<float>(1 << c);
    // A permutation that swaps axes 0 and 1 and axes 2 and 3. Every diagonal entry is zero, so
    // elimination without row swaps would divide by zero. The matrix is its own inverse.
    Matrix4x4f needsPivot;
    needsPivot.SetZero();
    needsPivot.Get(0, 1) = needsPivot.Get(1, 0) = needsPivot.Get(2, 3) = needsPivot.Get(3, 2) = 1.0F;
    // Three invertible cases (a general TRS, the permutation and a perspective projection) and
    // three singular ones. The last singular case is a scale with zero y.
    const Case kCases[] = {
        {TRS(Vector3f(5, -1, 2), AxisAngleToQuaternion(Vector3f::zAxis, 1.0F), Vector3f(2, 3, 0.5F)), true},
        {needsPivot, true},
        {Matrix4x4f().SetPerspective(60.0F, 1.5F, 0.3F, 1000.0F), true},
        {zeroRow, false},
        {duplicateRow, false},
        {Matrix4x4f().SetScale(Vector3f(1, 0, 1)), false},
    };
    for (const Case& c : kCases)
    {
        Matrix4x4f inverse = c.m;
        // Input and output share one buffer, so the routine must not read entries it has already
        // overwritten.
        bool inverted = InvertMatrix4x4Full(inverse.GetPtr(), inverse.GetPtr()); // aliased on purpose
        // ASSERT stops a case with the wrong verdict before its output is inspected. On failure
        // the test requires all sixteen outputs to be zero.
        ASSERT_EQ(inverted, c.invertible);
        if (inverted)
            EXPECT_TRUE(CompareApproximately(c.m * inverse, Matrix4x4f::identity, 1e-4F));
        else
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(inverse[i], 0.0F);
    }
}

TEST(Matrix3x3f, SingularInverseAnswersFalseAndZeros)
{
    // The second triple of arguments is twice the first, so two rows or columns are proportional
    // and the determinant is zero. Invert must return false and zero all nine entries.
    Matrix3x3f singular(1, 2, 3, 2, 4, 6, 0, 0, 1);
    EXPECT_FALSE(singular.Invert());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(singular[i], 0.0F);

    // A symmetric matrix with determinant 2 * 3 - 1 * 3 = 3, so it is invertible whatever the
    // argument order.
    Matrix3x3f m(2, 0, 1, 0, 3, 0, 1, 0, 1);
    Matrix3x3f inverse = m;
    ASSERT_TRUE(inverse.Invert());
    Matrix3x3f product = m * inverse;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(product.Get(r, c), r == c ? 1.0F : 0.0F, 1e-6F);

    Matrix3x3f it = m;
    // InvertTranspose yields the transpose of the inverse, so its (0, 2) entry equals the
    // inverse's (2, 0) entry.
    ASSERT_TRUE(it.InvertTranspose());
    EXPECT_FLOAT_EQ(it.Get(0, 2), inverse.Get(2, 0));
}

TEST(Matrix3x3f, FromToRotationTakesFromOntoTo)
{
    struct Case
    {
        Vector3f from, to;
    };
    // Covers equal vectors (no turn), perpendicular vectors, exact opposites along x and along y,
    // a general pair, and an opposite pair lying in the yz plane.
    const Case kCases[] = {{Vector3f::xAxis, Vector3f::xAxis},
                           {Vector3f::xAxis, Vector3f::yAxis},
                           {Vector3f::xAxis, -Vector3f::xAxis},
                           {Vector3f::yAxis, -Vector3f::yAxis}, // the auxiliary axis degenerates here
                           {Normalize(Vector3f(1, 2, 3)), Normalize(Vector3f(-3, 0.5F, 1))},
                           {Normalize(Vector3f(0, 0.6F, 0.8F)), Normalize(Vector3f(0, -0.6F, -0.8F))}};
    for (const Case& c : kCases)
    {
        Matrix3x3f m;
        m.SetFromToRotation(c.from, c.to);
        EXPECT_TRUE(CompareApproximately(m * c.from, c.to, 1e-5F)) << c.to.x << " " << c.to.y << " " << c.to.z;
        // Still a rotation: columns stay unit length.
        EXPECT_NEAR(Magnitude(m.GetColumn(1)), 1.0F, 1e-5F);
    }
}

TEST(Matrix4x4f, ProjectionsMapTheViewVolumeToClipSpace)
{
    Matrix4x4f ortho;
    // Arguments are left, right, bottom, top, near, far. Points are given at z = -1 and z = -11,
    // so the view looks down -z. The near corner (-2, -1, -1) maps to (-1, -1, -1) and the far
    // corner (6, 3, -11) maps to (1, 1, 1).
    ortho.SetOrtho(-2, 6, -1, 3, 1, 11);
    EXPECT_TRUE(CompareApproximately(ortho.MultiplyPoint3(Vector3f(-2, -1, -1)), Vector3f(-1, -1, -1)));
    EXPECT_TRUE(CompareApproximately(ortho.MultiplyPoint3(Vector3f(6, 3, -11)), Vector3f(1, 1, 1)));

    Matrix4x4f perspective;
    // A 90-degree field of view gives cot(45°) = 1 in Get(1, 1), and Get(0, 0) is that divided by
    // the aspect 2, giving 0.5. Get(3, 2) = -1 and Get(3, 3) = 0 put -z into w.
    perspective.SetPerspective(90.0F, 2.0F, 1.0F, 100.0F);
    EXPECT_NEAR(perspective.Get(0, 0), 0.5F, 1e-6F);
    EXPECT_NEAR(perspective.Get(1, 1), 1.0F, 1e-6F);
    EXPECT_EQ(perspective.Get(3, 2), -1.0F);
    EXPECT_EQ(perspective.Get(3, 3), 0.0F);
    struct Case
    {
        float viewZ, ndcZ;
    };
    // After dividing by w, the near plane z = -1 lands on -1 and the far plane z = -100 lands on
    // +1.
    const Case kCases[] = {{-1.0F, -1.0F}, {-100.0F, 1.0F}};
    for (const Case& c : kCases)
    {
        Vector4f clip = Transform4(perspective, Vector4f(0, 0, c.viewZ, 1));
        EXPECT_NEAR(clip.z / clip.w, c.ndcZ, 1e-5F);
    }
    Matrix4x4f cotan;
    // Takes the cotangent directly with no aspect, so Get(0, 0) is the given 3. Its depth term
    // matches the 90-degree matrix because near and far are the same (1 and 100).
    cotan.SetPerspectiveCotan(3.0F, 1.0F, 100.0F);
    EXPECT_EQ(cotan.Get(0, 0), 3.0F);
    EXPECT_EQ(cotan.Get(2, 3), perspective.Get(2, 3));
}

TEST(Matrix4x4f, ArrayHelpersApplyTheSameProducts)
{
    Matrix4x4f base = TRS(Vector3f(1, 0, 0), AxisAngleToQuaternion(Vector3f::yAxis, 0.5F), Vector3f(2, 2, 2));
    Matrix4x4f a[2] = {Sequential(), Matrix4x4f::identity};
    Matrix4x4f b[2] = {Matrix4x4f::identity, Matrix4x4f().SetTranslate(Vector3f(0, 1, 0))};
    Matrix4x4f out[2];
    // Computes out[i] = base * a[i] * b[i] for each of the count entries.
    MultiplyMatrixArrayWithBase4x4(&base, a, b, out, 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(CompareApproximately(out[i], base * a[i] * b[i], 1e-4F));

    Vector3f in[2] = {Vector3f(1, 0, 0), Vector3f(0, 0, 1)}, points[2], directions[2];
    // The 3x4 variant includes translation like MultiplyPoint3. The 3x3 variant ignores it like
    // MultiplyVector3. Both are checked for exact equality.
    TransformPoints3x4(base, in, points, 2);
    TransformPoints3x3(base, in, directions, 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(points[i], base.MultiplyPoint3(in[i]));
        EXPECT_EQ(directions[i], base.MultiplyVector3(in[i]));
    }

    Matrix4x4f copy;
    CopyMatrix(base.GetPtr(), copy.GetPtr());
    // A tolerance of 1e-30 means the copy must match essentially bit for bit.
    EXPECT_TRUE(CompareApproximately(copy, base, 1e-30F));
    copy[7] += 1e-5F;
    EXPECT_FALSE(CompareApproximately(copy, base, 1e-5F)); // strictly less than the tolerance
}

TEST(Matrix4x4f, TransferWritesRowByRow)
{
    TransferRecorder recorder;
    Matrix4x4f m = Sequential();
    m.Transfer(recorder);
    // Fields are named row by row (eRC), while storage is column-major. Field i therefore reads
    // storage (i % 4) * 4 + i / 4. For example, field 1, e01, gets the value 4.
    const int kMemoryOrder[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    ASSERT_EQ(recorder.fields.size(), 16u);
    EXPECT_EQ(recorder.fields[0].name, "e00");
    EXPECT_EQ(recorder.fields[1].name, "e01");
    EXPECT_EQ(recorder.fields[4].name, "e10");
    EXPECT_EQ(recorder.fields[15].name, "e33");
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(recorder.fields[i].value, kMemoryOrder[i]) << i;
    EXPECT_STREQ(Matrix4x4f::GetTypeString(), "Matrix4x4f");
}
