/*
 * Checks the two box forms: AABB, kept as center and extent, and MinMaxAABB, kept as min and max
 * corners. It covers encapsulating points, converting min/max to center/extent, and carrying an
 * AABB through a rotation plus position, a TRS matrix, its upper 3x3 and the inverse rotation.
 */
#include <gtest/gtest.h>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"

TEST(AABB, EncapsulateGrowsOnlyWhereThePointLiesOutside)
{
    struct Case
    {
        Vector3f point, center, extent;
    };
    // Each case starts from a box spanning -1..1 on every axis. In row two x grows to -1..3,
    // giving center 1 and extent 2. In row three x and y grow to -3..1 (center -1, extent 2),
    // while z=1 already lies on a face and leaves z unchanged.
    const Case kCases[] = {
        {Vector3f(0.5F, 0, 0), Vector3f(0, 0, 0), Vector3f(1, 1, 1)},
        {Vector3f(3, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 1, 1)},
        {Vector3f(-3, -3, 1), Vector3f(-1, -1, 0), Vector3f(2, 2, 1)},
    };
    for (const Case& c : kCases)
    {
        AABB box(Vector3f::zero, Vector3f::one);
        box.Encapsulate(c.point);
        EXPECT_EQ(box.GetCenter(), c.center);
        EXPECT_EQ(box.GetExtent(), c.extent);
    }
}

TEST(MinMaxAABB, StartsEmptyAndGrowsToContainEveryPoint)
{
    MinMaxAABB box;
    EXPECT_FALSE(box.IsValid());
    box.Encapsulate(Vector3f(1, 2, 3));
    EXPECT_TRUE(box.IsValid());
    EXPECT_EQ(box.m_Min, box.m_Max);
    box.Encapsulate(Vector3f(-1, 4, 0));
    EXPECT_EQ(box.m_Min, Vector3f(-1, 2, 0));
    EXPECT_EQ(box.m_Max, Vector3f(1, 4, 3));
    AABB converted = box.ToAABB();
    // Min (-1,2,0) and max (1,4,3) give their midpoint (0,3,1.5) as center and half their
    // difference (1,1,1.5) as extent.
    EXPECT_EQ(converted.GetCenter(), Vector3f(0, 3, 1.5F));
    EXPECT_EQ(converted.GetExtent(), Vector3f(1, 1, 1.5F));
}

TEST(AABB, TransformsKeepTheBoxAroundTheTransformedCorners)
{
    AABB box(Vector3f(1, 0, 0), Vector3f(1, 2, 3));
    Quaternionf quarterY = AxisAngleToQuaternion(Vector3f::yAxis, kPI * 0.5F);
    Vector3f position(10, 0, 0);

    AABB rotated;
    TransformAABBWithRotation(box, quarterY, position, rotated);
    // A quarter turn about y sends x to -z, so center (1,0,0) becomes (0,0,-1), and the position
    // then adds 10 to x. The x and z extents swap.
    EXPECT_TRUE(CompareApproximately(rotated.GetCenter(), Vector3f(10, 0, -1)));
    EXPECT_TRUE(CompareApproximately(rotated.GetExtent(), Vector3f(3, 2, 1)));

    Matrix4x4f m;
    m.SetTRS(position, quarterY, Vector3f(2, 1, 1));
    AABB viaMatrix;
    TransformAABB(box, m, viaMatrix);
    // Scale (2,1,1) applies before the turn: center (2,0,0) goes to (0,0,-2) and extents (2,2,3)
    // swap to (3,2,2).
    EXPECT_TRUE(CompareApproximately(viaMatrix.GetCenter(), Vector3f(10, 0, -2)));
    EXPECT_TRUE(CompareApproximately(viaMatrix.GetExtent(), Vector3f(3, 2, 2)));

    Matrix3x3f upper;
    upper.FromMatrix4x4(m);
    AABB via3x3;
    TransformAABBMatrix3x3(box, upper, via3x3);
    // The 3x3 part carries no translation, so only the center differs, and by exactly the
    // position.
    EXPECT_TRUE(CompareApproximately(via3x3.GetCenter(), viaMatrix.GetCenter() - position));
    EXPECT_TRUE(CompareApproximately(via3x3.GetExtent(), viaMatrix.GetExtent()));

    AABB back;
    InverseTransformAABBWithRotation(rotated, quarterY, position, back);
    EXPECT_TRUE(CompareApproximately(back.GetCenter(), box.GetCenter()));
    EXPECT_TRUE(CompareApproximately(back.GetExtent(), box.GetExtent()));
}

TEST(AABB, RotateExtentsSumsAbsoluteContributions)
{
    Matrix3x3f m(1, -2, 0, 0, 0, -1, 0.5F, 0, 0);
    // Each result component sums one group of three arguments, in absolute value, times the
    // extent: 1*1+2*2=5, 1*3=3, 0.5*1=0.5.
    EXPECT_EQ(RotateExtents(m, Vector3f(1, 2, 3)), Vector3f(5, 3, 0.5F));
}
