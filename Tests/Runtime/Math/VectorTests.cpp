/*
 * Tests for Vector2f, Vector3f, Vector4f and the scalar helpers: angle conversions, cross product,
 * the small-value cutoffs of the safe reciprocal and normalization, orthonormal helpers, static
 * constants and transfer layout. Several checks pin exact single-precision results rather than
 * tolerances, so changing how a helper computes can break them even when it stays mathematically
 * equal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Math/Vector4f.h"
#include "Tests/Runtime/Math/TransferRecorder.h"

TEST(Vector3f, AngleConversionsKeepTheirSinglePrecisionValues)
{
    // Exact equality pins the single-precision result of Deg2Rad(1). The round trip through
    // Rad2Deg is held only to 1e-3.
    EXPECT_EQ(Deg2Rad(1.0F), 0.017453294F);
    EXPECT_FLOAT_EQ(Deg2Rad(180.0F), kPI);
    const float kDegrees[] = {-720.0F, -90.0F, 0.0F, 45.0F, 359.0F};
    for (float degrees : kDegrees)
        EXPECT_NEAR(Rad2Deg(Deg2Rad(degrees)), degrees, 1e-3F) << degrees;
}

TEST(Vector3f, CrossProductFollowsTheRightHandRule)
{
    struct Case
    {
        Vector3f a, b, cross;
    };
    // Covers each cyclic axis pair, the reversed pair that flips the sign, parallel vectors giving
    // zero, and (1, 2, 3) × (4, 5, 6) = (2·6 − 3·5, 3·4 − 1·6, 1·5 − 2·4) = (-3, 6, -3).
    const Case kCases[] = {
        {Vector3f::xAxis, Vector3f::yAxis, Vector3f::zAxis},
        {Vector3f::yAxis, Vector3f::zAxis, Vector3f::xAxis},
        {Vector3f::zAxis, Vector3f::xAxis, Vector3f::yAxis},
        {Vector3f::yAxis, Vector3f::xAxis, -Vector3f::zAxis},
        {Vector3f(1, 2, 3), Vector3f(1, 2, 3), Vector3f::zero},
        {Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(-3, 6, -3)},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Cross(c.a, c.b), c.cross) << c.a.x << "," << c.a.y << "," << c.a.z;
}

TEST(Vector3f, SafeReciprocalMapsVanishingValuesToZero)
{
    struct Case
    {
        float value, reciprocal;
    };
    // Magnitudes up to 1e-5 of either sign give 0, while 2e-5 already gives 50000, so the cutoff
    // lies between them. Infinity also gives 0.
    const Case kCases[] = {{2.0F, 0.5F},   {-4.0F, -0.25F},   {0.0F, 0.0F},     {1e-5F, 0.0F},
                           {-1e-5F, 0.0F}, {2e-5F, 50000.0F}, {kInfinity, 0.0F}};
    for (const Case& c : kCases)
        EXPECT_FLOAT_EQ(SafeReciprocal(c.value), c.reciprocal) << c.value;
    // The vector overload works per component: 0 and -1e-6 become 0, and 2 becomes 0.5.
    EXPECT_EQ(SafeReciprocal(Vector3f(0, 2, -1e-6F)), Vector3f(0, 0.5F, 0));
}

TEST(Vector3f, NormalizeSafeFallsBackBelowTheTolerance)
{
    // Below the length cutoff the fallback is returned: zero by default, or the given vector, as
    // for 5e-6 with the y axis. (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    EXPECT_EQ(NormalizeSafe(Vector3f(0, 0, 0)), Vector3f::zero);
    EXPECT_EQ(NormalizeSafe(Vector3f(5e-6F, 0, 0), Vector3f::yAxis), Vector3f::yAxis);
    EXPECT_TRUE(CompareApproximately(NormalizeSafe(Vector3f(0, 3, 4)), Vector3f(0, 0.6F, 0.8F)));
    EXPECT_TRUE(CompareApproximately(NormalizeVector3(Vector3f(-2, 0, 0)), -Vector3f::xAxis));
}

TEST(Vector3f, OrthoNormalVectorIsUnitAndPerpendicular)
{
    // Includes each axis, a negative axis and a vector with x almost equal to z, so the test does
    // not depend on which axis the helper picks.
    const Vector3f kNormals[] = {Vector3f::xAxis,
                                 Vector3f::yAxis,
                                 Vector3f::zAxis,
                                 -Vector3f::zAxis,
                                 Normalize(Vector3f(1, 1, 1)),
                                 Normalize(Vector3f(0.1F, -0.2F, 0.97F)),
                                 Normalize(Vector3f(0.7F, 0.0F, 0.7072F))};
    for (const Vector3f& n : kNormals)
    {
        Vector3f o = OrthoNormalVector(n);
        EXPECT_NEAR(Magnitude(o), 1.0F, 1e-5F);
        EXPECT_NEAR(Dot(o, n), 0.0F, 1e-5F);
    }
}

TEST(Vector3f, OrthoNormalizeRepairsDegenerateInput)
{
    struct Case
    {
        Vector3f normal, tangent, expectedNormal;
    };
    // A zero normal becomes the x axis, and a normal of length 2 or 3 is normalized. Only the
    // tangent's length and perpendicularity are checked, even when it starts parallel to the
    // normal.
    const Case kCases[] = {
        {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0)},
        {Vector3f(0, 2, 0), Vector3f(0, 5, 0), Vector3f(0, 1, 0)}, // tangent parallel to the normal
        {Vector3f(0, 0, 3), Vector3f(1, 0, 1), Vector3f(0, 0, 1)},
    };
    for (const Case& c : kCases)
    {
        Vector3f normal = c.normal, tangent = c.tangent;
        OrthoNormalize(&normal, &tangent);
        EXPECT_TRUE(CompareApproximately(normal, c.expectedNormal));
        EXPECT_NEAR(Magnitude(tangent), 1.0F, 1e-5F);
        EXPECT_NEAR(Dot(tangent, normal), 0.0F, 1e-5F);
    }
}

TEST(Vector3f, StaticsHoldTheirValues)
{
    EXPECT_EQ(Vector3f::epsilon, 0.00001F);
    EXPECT_EQ(Vector3f::one, Vector3f(1, 1, 1));
    EXPECT_TRUE(std::isinf(Vector3f::infinity.x) && Vector3f::infinity.y > 0 && std::isinf(Vector3f::infinity.z));
    EXPECT_EQ(Vector2f::yAxis, Vector2f(0, 1));
    EXPECT_TRUE(std::isinf(Vector2f::infinity.y));
}

TEST(Vector3f, TransferListsComponentsAndMarksTheNode)
{
    struct Case
    {
        const char* type;
        int nodeFlags;
        std::vector<std::string> names;
    };
    TransferRecorder v2, v3, v4;
    Vector2f a(1, 2);
    Vector3f b(1, 2, 3);
    Vector4f c(1, 2, 3, 4);
    a.Transfer(v2);
    b.Transfer(v3);
    c.Transfer(v4);
    const TransferRecorder* recorders[] = {&v2, &v3, &v4};
    // Vector2f adds no node flag, while Vector3f and Vector4f add the flag value shown. Field
    // values 1 through n match the constructor arguments in order.
    const Case kCases[] = {{Vector2f::GetTypeString(), 0, {"x", "y"}},
                           {Vector3f::GetTypeString(), 0x2000, {"x", "y", "z"}},
                           {Vector4f::GetTypeString(), 0x2000, {"x", "y", "z", "w"}}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(recorders[i]->nodeMetaFlags, kCases[i].nodeFlags) << kCases[i].type;
        ASSERT_EQ(recorders[i]->fields.size(), kCases[i].names.size());
        for (size_t f = 0; f < kCases[i].names.size(); ++f)
        {
            EXPECT_EQ(recorders[i]->fields[f].name, kCases[i].names[f]);
            EXPECT_EQ(recorders[i]->fields[f].value, static_cast<double>(f + 1));
        }
    }
    EXPECT_STREQ(Vector3f::GetTypeString(), "Vector3f");
}
