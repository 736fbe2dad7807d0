/*
 * Implements the 3x3 rotation and scale matrix: builders that overwrite every element, a product
 * and transpose, inversion routed through the 4x4 Gauss-Jordan routine, and conversions from
 * direction pairs, to Euler angles and from look directions. Invert depends on
 * Matrix4x4f::FromMatrix3x3 and InvertMatrix4x4Full, and MatrixToEuler relies on MakePositive to
 * bring its angles into range.
 */
#include "Runtime/Math/Matrix3x3f.h"

#include <cmath>
#include <utility>

#include "Runtime/Math/Matrix4x4f.h"

Matrix3x3f::Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                       float m22)
{
    Get(0, 0) = m00;
    Get(0, 1) = m01;
    Get(0, 2) = m02;
    Get(1, 0) = m10;
    Get(1, 1) = m11;
    Get(1, 2) = m12;
    Get(2, 0) = m20;
    Get(2, 1) = m21;
    Get(2, 2) = m22;
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    return SetScale(Vector3f::one);
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    for (float& element : m_Data)
        element = 0.0F;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& scale)
{
    SetZero();
    m_Data[0] = scale.x;
    m_Data[4] = scale.y;
    m_Data[8] = scale.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    const Vector3f* columns[3] = {&x, &y, &z};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = (*columns[c])[r];
    return *this;
}

Matrix3x3f& Matrix3x3f::FromMatrix4x4(const Matrix4x4f& m)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    std::swap(Get(0, 1), Get(1, 0));
    std::swap(Get(0, 2), Get(2, 0));
    std::swap(Get(1, 2), Get(2, 1));
    return *this;
}

Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b)
{
    Matrix3x3f out;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out.Get(r, c) = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c);
    return out;
}

Matrix3x3f& Matrix3x3f::MultiplyInPlace(const Matrix3x3f& n)
{
    *this = *this * n;
    return *this;
}

bool Matrix3x3f::Invert()
{
    // Inverting through the 4x4 routine keeps one pivoting scheme and one singular result (all zeros).
    Matrix4x4f extended;
    extended.FromMatrix3x3(*this);
    // Source and destination are the same buffer, which the routine allows; on failure its zeros
    // come back through FromMatrix4x4.
    bool inverted = InvertMatrix4x4Full(extended.GetPtr(), extended.GetPtr());
    FromMatrix4x4(extended);
    return inverted;
}

bool Matrix3x3f::InvertTranspose()
{
    bool inverted = Invert();
    // Transposes even when singular; the all-zero result is unchanged by it.
    Transpose();
    return inverted;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    double e = static_cast<double>(Dot(from, to));
    if (e > 0.999999)
        return SetIdentity();

    if (e < -0.999999)
    {
        // Opposite directions: a half turn about any axis perpendicular to from, R = 2 a a^T - I.
        Vector3f left(0.0F, from.z, -from.y);
        // When from lies near the x axis, (0, z, -y) is almost zero, so (-z, 0, x) is used; both
        // are perpendicular to from.
        if (SqrMagnitude(left) < 1e-6F)
            left = Vector3f(-from.z, 0.0F, from.x);
        left = Normalize(left);
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                Get(r, c) = 2.0F * left[r] * left[c] - (r == c ? 1.0F : 0.0F);
        return *this;
    }

    Vector3f v = Cross(from, to);
    float ef = static_cast<float>(e);
    // v has length sin theta and ef is cos theta, so h = (1 - cos)/sin^2 = 1/(1 + cos); the
    // elements below are cos I + h v v^T plus the cross-product matrix of v.
    float h = (1.0F - ef) / Dot(v, v);
    float hvx = h * v.x, hvz = h * v.z;
    float hvxy = hvx * v.y, hvxz = hvx * v.z, hvyz = hvz * v.y;
    Get(0, 0) = ef + hvx * v.x;
    Get(0, 1) = hvxy - v.z;
    Get(0, 2) = hvxz + v.y;
    Get(1, 0) = hvxy + v.z;
    Get(1, 1) = ef + h * v.y * v.y;
    Get(1, 2) = hvyz - v.x;
    Get(2, 0) = hvxz - v.y;
    Get(2, 1) = hvyz + v.x;
    Get(2, 2) = ef + hvz * v.z;
    return *this;
}

Vector3f MakePositive(const Vector3f& euler)
{
    // The slack stops values just outside [0, 2 pi) from being wrapped; e.g. -0.00005 stays, while
    // -0.5 becomes about 5.783.
    const float negativeFlip = -0.0001F;
    const float positiveFlip = kTwoPI - 0.0001F;
    Vector3f result = euler;
    for (int i = 0; i < 3; ++i)
    {
        if (result[i] < negativeFlip)
            result[i] += kTwoPI;
        else if (result[i] > positiveFlip)
            result[i] -= kTwoPI;
    }
    return result;
}

bool MatrixToEuler(const Matrix3x3f& m, Vector3f& euler)
{
    // For Ry x Rx x Rz, M(1,2) is -sin x, so x = asin(-a).
    const float a = m.Get(1, 2);
    bool regular = true;
    if (a < 0.999F && a > -0.999F)
    {
        euler.x = std::asin(-a);
        euler.y = std::atan2(m.Get(0, 2), m.Get(2, 2));
        euler.z = std::atan2(m.Get(1, 0), m.Get(1, 1));
    }
    else if (a <= -0.999F)
    {
        // a near -1 means x = +pi/2; y and z then turn about the same axis, so z is 0 and the
        // combined angle is read from row 0.
        euler.x = kPI * 0.5F;
        euler.y = std::atan2(m.Get(0, 1), m.Get(0, 0));
        euler.z = 0.0F;
        regular = false;
    }
    else
    {
        euler.x = -kPI * 0.5F;
        euler.y = std::atan2(-m.Get(0, 1), m.Get(0, 0));
        euler.z = 0.0F;
        regular = false;
    }
    // Applied in every branch, so -pi/2 from a pole comes back as 3 pi/2.
    euler = MakePositive(euler);
    return regular;
}

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f* out)
{
    float viewLength = Magnitude(view);
    if (viewLength < Vector3f::epsilon)
        return false;
    Vector3f z = view / viewLength;

    Vector3f x = Cross(up, z);
    float xLength = Magnitude(x);
    if (xLength < Vector3f::epsilon)
        return false;
    x /= xLength;

    Vector3f y = Cross(z, x);
    // z and x are unit and perpendicular, so y should be unit; any other length, or a NaN, returns
    // false with out untouched.
    if (!CompareApproximately(SqrMagnitude(y), 1.0F, 1e-6F))
        return false;

    out->SetBasis(x, y, z);
    return true;
}
