/*
 * Implements the column-major 4x4 matrix: builders that overwrite the whole matrix from
 * translation, rotation, scale or projection parameters, in-place edits that multiply on the
 * right, product and batch helpers, and a Gauss-Jordan inverse shared with Matrix3x3f. Every
 * product goes through MultiplyMatrices4x4_VFP, which must not write into its inputs, so in-place
 * callers copy first. Rotations come from QuaternionToMatrix4x4, which also resets the bottom row
 * and translation.
 */
#include "Runtime/Math/Matrix4x4f.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Quaternionf.h"

namespace
{
Matrix4x4f MakeIdentity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}
} // namespace

// Built through MakeIdentity because the default constructor leaves the elements uninitialised.
const Matrix4x4f Matrix4x4f::identity = MakeIdentity();

Matrix4x4f::Matrix4x4f(const float data[16])
{
    std::memcpy(m_Data, data, sizeof(m_Data));
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    for (float& element : m_Data)
        element = 0.0F;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    SetZero();
    m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0F;
    return *this;
}

Matrix4x4f& Matrix4x4f::FromMatrix3x3(const Matrix3x3f& m)
{
    SetZero();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
    m_Data[15] = 1.0F;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& v)
{
    SetIdentity();
    SetPosition(v);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& v)
{
    SetZero();
    m_Data[0] = v.x;
    m_Data[5] = v.y;
    m_Data[10] = v.z;
    m_Data[15] = 1.0F;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    // QuaternionToMatrix4x4 writes all 16 elements, so no SetIdentity is needed before it.
    QuaternionToMatrix4x4(rotation, *this);
    SetPosition(position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    QuaternionToMatrix4x4(rotation, *this);
    // Column c times scale[c] is R x S: each rotated axis stretched by its own factor.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) *= scale[c];
    SetPosition(position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    // The inverse of T x R is R^-1 x T(-p); the conjugate is R^-1 for a unit quaternion, and the
    // translation is that rotation applied to -position.
    QuaternionToMatrix4x4(QuaternionConjugate(rotation), *this);
    SetPosition(MultiplyVector3(-position));
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& v)
{
    // Column 3 gains the first three columns weighted by v, which is self x T(v); row 3 takes part
    // too.
    for (int r = 0; r < 4; ++r)
        Get(r, 3) += Get(r, 0) * v.x + Get(r, 1) * v.y + Get(r, 2) * v.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& v)
{
    for (int r = 0; r < 4; ++r)
    {
        Get(r, 0) *= v.x;
        Get(r, 1) *= v.y;
        Get(r, 2) *= v.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::MultiplyInPlace(const Matrix4x4f& b)
{
    // The copy is needed because the product must not read a matrix it is writing.
    Matrix4x4f copy = *this;
    MultiplyMatrices4x4(this, &copy, &b);
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
            std::swap(Get(r, c), Get(c, r));
    return *this;
}

bool Matrix4x4f::Invert()
{
    return InvertMatrix4x4Full(m_Data, m_Data);
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetIdentity();
    // E.g. left = -2, right = 2 gives x scale 0.5 and offset 0, mapping [-2, 2] onto [-1, 1].
    Get(0, 0) = 2.0F / (right - left);
    Get(0, 3) = -(right + left) / (right - left);
    Get(1, 1) = 2.0F / (top - bottom);
    Get(1, 3) = -(top + bottom) / (top - bottom);
    Get(2, 2) = -2.0F / (zFar - zNear);
    Get(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovyDegrees, float aspect, float zNear, float zFar)
{
    float half = Deg2Rad(fovyDegrees * 0.5F);
    // E.g. 90 degrees gives a half angle of pi/4 and a cotangent of about 1.
    float cotangent = std::cos(half) / std::sin(half);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // Overwrites the x scale the call set, dividing by aspect so a wider view narrows x.
    Get(0, 0) = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    SetZero();
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    // Maps z = -zNear to depth -1 and z = -zFar to +1 after division by w = -z, which row 3's -1
    // produces.
    Get(2, 2) = (zFar + zNear) / (zNear - zFar);
    Get(2, 3) = 2.0F * zNear * zFar / (zNear - zFar);
    Get(3, 2) = -1.0F;
    return *this;
}

void MultiplyMatrices4x4_VFP(const float* a, const float* b, float* out)
{
    for (int c = 0; c < 4; ++c)
    {
        // Element (r, c) is row r of a (stride 4) dotted with column c of b (contiguous).
        const float* bc = b + c * 4;
        for (int r = 0; r < 4; ++r)
            out[r + c * 4] = a[r] * bc[0] + a[r + 4] * bc[1] + a[r + 8] * bc[2] + a[r + 12] * bc[3];
    }
}

void MultiplyMatrixArray4x4_VFP(const float* a, const float* b, float* out, int count)
{
    for (int i = 0; i < count; ++i)
        MultiplyMatrices4x4_VFP(a + 16 * i, b + 16 * i, out + 16 * i);
}

void MultiplyMatrices4x4(Matrix4x4f* out, const Matrix4x4f* a, const Matrix4x4f* b)
{
    MultiplyMatrices4x4_VFP(a->m_Data, b->m_Data, out->m_Data);
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                    int count)
{
    for (int i = 0; i < count; ++i)
    {
        Matrix4x4f baseA;
        // Left to right: (base x a[i]) x b[i], the left product held in a local.
        MultiplyMatrices4x4(&baseA, base, &a[i]);
        MultiplyMatrices4x4(&out[i], &baseA, &b[i]);
    }
}

void CopyMatrix(const float* source, float* destination)
{
    // memmove, so overlapping source and destination are allowed.
    std::memmove(destination, source, 16 * sizeof(float));
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a[i] - b[i]) < tolerance))
            return false;
    return true;
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = m.MultiplyPoint3(in[i]);
}

void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = m.MultiplyVector3(in[i]);
}

bool InvertMatrix4x4Full(const float* src, float* dst)
{
    // Augmented rows [src | identity], row r holding src row r; rows are swapped by the pivots.
    float rows[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            // src is column-major, so rows[r][c] reads element (r, c) at r + 4c.
            rows[r][c] = src[r + c * 4];
            rows[r][c + 4] = r == c ? 1.0F : 0.0F;
        }

    for (int column = 0; column < 4; ++column)
    {
        int pivot = column;
        for (int r = column + 1; r < 4; ++r)
            if (std::fabs(rows[r][column]) > std::fabs(rows[pivot][column]))
                pivot = r;
        // Exactly zero only: near-singular matrices still invert, as callers of the device path expect.
        if (rows[pivot][column] == 0.0F)
        {
            // dst is written only after src has been copied into rows, which lets src and dst be
            // one buffer.
            std::memset(dst, 0, 16 * sizeof(float));
            return false;
        }
        if (pivot != column)
            std::swap(rows[pivot], rows[column]);

        float scale = 1.0F / rows[column][column];
        for (int c = 0; c < 8; ++c)
            rows[column][c] *= scale;
        // Clears the column from every other row, above as well as below, so no back-substitution
        // is needed.
        for (int r = 0; r < 4; ++r)
        {
            float factor = rows[r][column];
            if (r == column || factor == 0.0F)
                continue;
            for (int c = 0; c < 8; ++c)
                rows[r][c] -= factor * rows[column][c];
        }
    }

    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            dst[r + c * 4] = rows[r][c + 4];
    return true;
}
