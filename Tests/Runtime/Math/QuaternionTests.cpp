/*
 * Tests for Quaternionf: composition against rotation matrices, vector rotation, Euler conversion
 * in both directions, matrix conversion, slerp, safe normalization, from-to and look rotations,
 * and transfer. kRotations is a shared sample that the product, vector and slerp tests loop over.
 * It includes the identity, an exact half turn, a near half turn with w = 0.01 and a quaternion
 * with negative w. SameRotation accepts q or -q, which give the same rotation, and is used
 * wherever a test does not fix the sign a function returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Tests/Runtime/Math/TransferRecorder.h"

namespace
{
// Axis-angle helpers with angles in radians, as the kPI arguments show.
Quaternionf AboutX(float angle)
{
    return AxisAngleToQuaternion(Vector3f::xAxis, angle);
}
Quaternionf AboutY(float angle)
{
    return AxisAngleToQuaternion(Vector3f::yAxis, angle);
}
Quaternionf AboutZ(float angle)
{
    return AxisAngleToQuaternion(Vector3f::zAxis, angle);
}

// The same rotation: q and -q both qualify.
bool SameRotation(const Quaternionf& a, const Quaternionf& b, float tolerance = 1e-5F)
{
    // Both signs are tried because q and -q rotate every vector identically.
    return CompareApproximately(a, b, tolerance) || CompareApproximately(a, -b, tolerance);
}

const Quaternionf kRotations[] = {
    Quaternionf::identity(),
    AboutX(0.3F),
    AboutY(-2.0F),
    AboutZ(kPI),
    QuaternionNormalize(Quaternionf(0.1F, -0.7F, 0.2F, 0.4F)),
    QuaternionNormalize(Quaternionf(1, 1, 1, 0.01F)),
    AboutX(kPI) * AboutY(0.5F),
    QuaternionNormalize(Quaternionf(0.5F, 0.5F, -0.5F, -0.5F)),
};
} // namespace

// For all 64 ordered pairs, the matrix of a * b must equal ma * mb. The quaternion product
// therefore applies b first, just as the matrix product does.
TEST(Quaternionf, ProductMatchesTheProductOfRotationMatrices)
{
    for (const Quaternionf& a : kRotations)
        for (const Quaternionf& b : kRotations)
        {
            Matrix3x3f ma, mb, mab;
            QuaternionToMatrix(a, ma);
            QuaternionToMatrix(b, mb);
            QuaternionToMatrix(a * b, mab);
            Matrix3x3f expected = ma * mb;
            for (int i = 0; i < 9; ++i)
                EXPECT_NEAR(mab[i], expected[i], 1e-5F);
        }
}

TEST(Quaternionf, RotatingAVectorEqualsTheRotationMatrix)
{
    // A general vector and one of length 7 are included so that errors that grow with length also
    // show.
    const Vector3f kVectors[] = {Vector3f::xAxis, Vector3f(1, -2, 3), Vector3f(0, 0, -7)};
    for (const Quaternionf& q : kRotations)
    {
        Matrix3x3f m;
        QuaternionToMatrix(q, m);
        for (const Vector3f& v : kVectors)
            EXPECT_TRUE(CompareApproximately(RotateVectorByQuaternion(q, v), m * v, 1e-4F));
    }
    // A quarter turn about y takes x to -z.
    EXPECT_TRUE(CompareApproximately(AboutY(kPI * 0.5F) * Vector3f::xAxis, -Vector3f::zAxis));
}

TEST(Quaternionf, EulerAnglesStandForYThenXThenZ)
{
    // Includes single-axis angles and mixed angles beyond ±π/2.
    const Vector3f kAngles[] = {Vector3f(0.3F, 0, 0), Vector3f(0, 1.2F, 0), Vector3f(0.2F, -0.5F, 2.5F),
                                Vector3f(-1.0F, 3.0F, -0.1F)};
    for (const Vector3f& e : kAngles)
        EXPECT_TRUE(SameRotation(EulerToQuaternion(e), AboutY(e.y) * AboutX(e.x) * AboutZ(e.z)));
}

// A turn about Y alone takes a shorter path; its floats are those of the three-axis formula to the bit, signed
// zeros included: the reference below is that formula as written for any three angles.
TEST(Quaternionf, ATurnAboutYAloneGivesTheThreeAxisFormulasFloats)
{
    // Exact zero of either sign (-0.0F == 0.0F) gives cosine 1 and sine +0, so a -0 angle never
    // yields a -0 sine.
    auto halfAngle = [](float angle, float& c, float& s)
    {
        c = angle == 0.0F ? 1.0F : std::cos(angle * 0.5F);
        s = angle == 0.0F ? 0.0F : std::sin(angle * 0.5F);
    };
    auto reference = [&](const Vector3f& e)
    {
        float cx, sx, cy, sy, cz, sz;
        halfAngle(e.x, cx, sx);
        halfAngle(e.y, cy, sy);
        halfAngle(e.z, cz, sz);
        // x, y, z and w form the Y·X partial product, and the return line then multiplies in the Z
        // half angle. With e.x zero, sx is +0, so at angle 1.0 z becomes -(sy * +0) = -0 at this
        // step.
        float x = cy * sx, y = sy * cx, z = -(sy * sx), w = cy * cx;
        return Quaternionf(x * cz + y * sz, y * cz - x * sz, w * sz + z * cz, w * cz - z * sz);
    };
    // Covers signed zeros, subnormals, multiples of π and huge angles, where the exact float
    // results matter.
    const float kAngles[] = {0.0F, -0.0F, 1e-45F, -1e-45F,    1e-30F, 0.01F,   -0.01F, 1.0F, -2.5F,
                             kPI,  -kPI,  4.0F,   2.0F * kPI, 7.0F,   -100.0F, 1e6F,   -3e7F};
    for (float angle : kAngles)
        for (const Vector3f& e : {Vector3f(0.0F, angle, 0.0F), Vector3f(-0.0F, angle, -0.0F)})
        {
            Quaternionf expected = reference(e), actual = EulerToQuaternion(e);
            // Bytes are compared because float equality treats +0 and -0 as equal, and the test
            // requires the same signed zeros.
            EXPECT_EQ(memcmp(&expected, &actual, sizeof(Quaternionf)), 0) << "y " << angle;
        }
}

TEST(Quaternionf, EulerRoundTripWrapsIntoOneTurn)
{
    struct Case
    {
        Vector3f in, out;
    };
    // QuaternionToEuler returns angles in [0, 2π). -90° comes back as 3π/2, and each negative
    // input gains 2π, for example -0.5 becoming 2π - 0.5.
    const Case kCases[] = {
        {Vector3f(0, 0, 0), Vector3f(0, 0, 0)},
        {Vector3f(0, Deg2Rad(-90.0F), 0), Vector3f(0, 3.0F * kPI / 2.0F, 0)},
        {Vector3f(0.5F, 1.0F, 2.0F), Vector3f(0.5F, 1.0F, 2.0F)},
        {Vector3f(-0.5F, -1.0F, -2.0F), Vector3f(kTwoPI - 0.5F, kTwoPI - 1.0F, kTwoPI - 2.0F)},
        {Vector3f(1.5F, 0.1F, 6.0F), Vector3f(1.5F, 0.1F, 6.0F)},
    };
    for (const Case& c : kCases)
        EXPECT_TRUE(CompareApproximately(QuaternionToEuler(EulerToQuaternion(c.in)), c.out, 1e-4F))
            << c.in.x << " " << c.in.y << " " << c.in.z;
}

TEST(Quaternionf, GimbalPolePutsTheWholeTurnIntoY)
{
    Matrix3x3f m;
    // x = π/2 is the gimbal pole. MatrixToEuler returns false, sets z to 0 and keeps x. The y and
    // z turns merge into y, so the rotation survives only within the looser 1e-3 tolerance.
    QuaternionToMatrix(EulerToQuaternion(Vector3f(kPI * 0.5F, 0.3F, 0.2F)), m);
    Vector3f euler;
    EXPECT_FALSE(MatrixToEuler(m, euler));
    EXPECT_EQ(euler.z, 0.0F);
    EXPECT_NEAR(euler.x, kPI * 0.5F, 1e-5F);
    // The same rotation, expressed without z.
    EXPECT_TRUE(SameRotation(EulerToQuaternion(euler), EulerToQuaternion(Vector3f(kPI * 0.5F, 0.3F, 0.2F)), 1e-3F));
}

TEST(Quaternionf, MakePositiveRemovesOneTurnWithSlack)
{
    struct Case
    {
        float in, out;
    };
    // At most one turn is removed, with slack at both ends. -0.00005 stays put. 2π - 0.0002 stays,
    // but 2π - 0.00005 wraps to -0.00005, so the cutoff lies between those two offsets. -20 gains
    // only one 2π and stays negative.
    const Case kCases[] = {{-0.00005F, -0.00005F},
                           {-0.5F, 5.7831855F},
                           {0.0F, 0.0F},
                           {kTwoPI - 0.0002F, kTwoPI - 0.0002F},
                           {kTwoPI - 0.00005F, -0.00005F},
                           {7.0F, 7.0F - kTwoPI},
                           {-7.0F, -7.0F + kTwoPI},
                           {-20.0F, -20.0F + kTwoPI}};
    for (const Case& c : kCases)
        EXPECT_NEAR(MakePositive(Vector3f(c.in, c.in, c.in)).y, c.out, 1e-6F) << c.in;
    // The x component is checked exactly, and -0.5 becomes 2π - 0.5.
    EXPECT_EQ(MakePositive(Vector3f(-0.5F, 0, 0)).x, 5.7831855F);
}

TEST(Quaternionf, MatrixToQuaternionRecoversEveryBranch)
{
    // Half turns have trace -1 and exercise the largest-diagonal branch for each axis.
    const Quaternionf kCases[] = {AboutX(kPI),
                                  AboutY(kPI),
                                  AboutZ(kPI),
                                  AboutX(3.0F),
                                  AboutZ(-2.9F),
                                  Quaternionf::identity(),
                                  QuaternionNormalize(Quaternionf(0.3F, -0.6F, 0.1F, 0.2F))};
    for (const Quaternionf& q : kCases)
    {
        Matrix3x3f m;
        QuaternionToMatrix(q, m);
        // The result must be the same rotation up to sign and have unit length within 1e-6.
        Quaternionf back = MatrixToQuaternion(m);
        EXPECT_TRUE(SameRotation(back, q, 1e-4F)) << q.x << " " << q.y << " " << q.z << " " << q.w;
        EXPECT_NEAR(Magnitude(back), 1.0F, 1e-6F);
    }
}

TEST(Quaternionf, SlerpTakesTheShorterWay)
{
    // -q is the same rotation as q, so the shorter way has no turn at all and every t must return
    // q itself, not -q.
    for (const Quaternionf& q : kRotations)
        for (float t : {0.0F, 0.3F, 1.0F})
            EXPECT_TRUE(CompareApproximately(QuaternionSlerp(q, -q, t), q, 1e-5F));

    // Halfway from the identity to a quarter turn about y is an eighth turn, π/4.
    EXPECT_TRUE(SameRotation(QuaternionSlerp(Quaternionf::identity(), AboutY(kPI * 0.5F), 0.5F), AboutY(kPI * 0.25F)));
    EXPECT_TRUE(SameRotation(QuaternionSlerp(AboutZ(0.1F), AboutZ(0.2F), 0.5F), AboutZ(0.15F)));
    EXPECT_TRUE(SameRotation(QuaternionSlerp(AboutX(0.0F), AboutX(2.0F), 1.0F), AboutX(2.0F)));
}

TEST(Quaternionf, NormalizeSafeGivesTheIdentityForVanishingQuaternions)
{
    // Both the zero quaternion and one of magnitude 5e-6 fall back to the identity. (0, 0, 0, -3)
    // normalizes to (0, 0, 0, -1), so the sign of w is kept.
    EXPECT_EQ(NormalizeSafe(Quaternionf(0, 0, 0, 0)), Quaternionf::identity());
    EXPECT_EQ(NormalizeSafe(Quaternionf(5e-6F, 0, 0, 0)), Quaternionf::identity());
    EXPECT_TRUE(CompareApproximately(NormalizeSafe(Quaternionf(0, 0, 0, -3)), Quaternionf(0, 0, 0, -1)));
    EXPECT_EQ(QuaternionConjugate(Quaternionf(1, 2, 3, 4)), Quaternionf(-1, -2, -3, 4));
}

TEST(Quaternionf, FromToRotationHandlesOppositeAndTinyVectors)
{
    struct Case
    {
        Vector3f from, to;
    };
    const Case kCases[] = {{Vector3f::xAxis, Vector3f::yAxis},     {Vector3f(0, 0, 2), Vector3f(0, 0, -5)},
                           {Vector3f::xAxis, -Vector3f::xAxis},    {Vector3f(1, 2, 3), Vector3f(-1, -2, -3)},
                           {Vector3f(1, 1, 0), Vector3f(1, 1, 0)}, {Vector3f(3, -1, 2), Vector3f(-2, 4, 1)}};
    for (const Case& c : kCases)
    {
        Quaternionf q = FromToRotation(c.from, c.to);
        // Inputs of any length are accepted, for example lengths 2 and 5 in the second case. The
        // result is checked on normalized vectors.
        EXPECT_TRUE(CompareApproximately(q * Normalize(c.from), Normalize(c.to), 1e-4F));
    }
    // Opposite vectors: a half turn (w = 0) about an axis perpendicular to from.
    Quaternionf half = FromToRotation(Vector3f(1, 2, 3), Vector3f(-1, -2, -3));
    EXPECT_NEAR(half.w, 0.0F, 1e-5F);
    EXPECT_NEAR(Dot(Vector3f(half.x, half.y, half.z), Vector3f(1, 2, 3)), 0.0F, 1e-4F);

    // A vanishing from vector (5e-6) or a zero to vector yields the identity.
    EXPECT_EQ(FromToRotation(Vector3f(5e-6F, 0, 0), Vector3f::yAxis), Quaternionf::identity());
    EXPECT_EQ(FromToRotation(Vector3f::yAxis, Vector3f::zero), Quaternionf::identity());
}

TEST(Quaternionf, LookRotationFailsWithoutAUsableBasis)
{
    Quaternionf out(9, 9, 9, 9);
    // A zero forward vector and a forward vector parallel to up both fail. The output keeps its
    // earlier 9s, so failure leaves *out untouched.
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f::zero, Vector3f::yAxis, &out));
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 3, 0), Vector3f::yAxis, &out));
    EXPECT_EQ(out, Quaternionf(9, 9, 9, 9));

    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(0, 0, 4), Vector3f::yAxis, &out));
    EXPECT_TRUE(SameRotation(out, Quaternionf::identity()));
    // With forward along x and an up slightly tilted off y, the result must still carry the z axis
    // onto forward.
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(1, 0, 0), Vector3f(0, 2, 0.1F), &out));
    EXPECT_TRUE(CompareApproximately(out * Vector3f::zAxis, Vector3f::xAxis, 1e-4F));
}

TEST(Quaternionf, TransferListsXYZW)
{
    TransferRecorder recorder;
    // Feed values overwrite fields in visit order, so after Transfer q holds 0.1 to 0.4. The
    // recorded value of w, 1.0, is the one held before feeding.
    recorder.feed = {0.1, 0.2, 0.3, 0.4};
    Quaternionf q;
    q.Transfer(recorder);
    // The node must carry the meta flag value the test expects, and there must be exactly four
    // fields.
    EXPECT_EQ(recorder.nodeMetaFlags, 0x2000);
    ASSERT_EQ(recorder.fields.size(), 4u);
    EXPECT_EQ(recorder.fields[3].name, "w");
    EXPECT_EQ(recorder.fields[3].value, 1.0);
    EXPECT_EQ(q, Quaternionf(0.1F, 0.2F, 0.3F, 0.4F));
}
