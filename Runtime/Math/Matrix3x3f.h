#pragma once
#include "Runtime/Math/Vector3f.h"

class Matrix4x4f;

// 3x3 float matrix, column-major (element (r, c) is float r + 3c), acting on column vectors.
// Rotation and scale parts of transforms; never serialized.
class Matrix3x3f
{
public:
    float m_Data[9];

    // Uninitialised, like the plain value it is; call SetIdentity or SetZero.
    Matrix3x3f() {}
    Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
    float& operator[](int i) { return m_Data[i]; }
    const float& operator[](int i) const { return m_Data[i]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }
    Vector3f GetColumn(int column) const { return Vector3f(&m_Data[column * 3]); }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    Matrix3x3f& SetScale(const Vector3f& scale);
    // The three columns.
    Matrix3x3f& SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    // Upper-left 3x3 of a 4x4.
    Matrix3x3f& FromMatrix4x4(const Matrix4x4f& m);
    // The rotation taking the unit vector from onto the unit vector to.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);

    Matrix3x3f& Transpose();
    // self := self x n
    Matrix3x3f& MultiplyInPlace(const Matrix3x3f& n);
    // False for a singular matrix, which becomes all zeros.
    bool Invert();
    // Inverts, then transposes (normal matrices); false and all zeros when singular.
    bool InvertTranspose();

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
    Vector3f MultiplyPoint3(const Vector3f& v) const { return MultiplyVector3(v); }
};

inline Vector3f operator*(const Matrix3x3f& m, const Vector3f& v)
{
    return m.MultiplyVector3(v);
}
Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b);

// Euler angles (radians, through MakePositive) of a rotation matrix, as Ry x Rx x Rz. False at the gimbal
// poles (|M(1,2)| >= 0.999), where z is 0 and the whole turn goes into y.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f& euler);
// The basis looking along view with y as close to up as possible; false (out untouched) when view is
// shorter than 1e-5 or parallel to up.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f* out);
// Brings each angle into [0, 2 pi) by one turn at most, with 1e-4 of slack at both ends.
Vector3f MakePositive(const Vector3f& euler);
