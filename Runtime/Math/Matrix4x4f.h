#pragma once
#include "Runtime/Math/Vector3f.h"

class Matrix3x3f;
struct Quaternionf;

// 4x4 float matrix, column-major (element (r, c) is float r + 4c; the translation is 12, 13, 14), acting on
// column vectors: A x B applies B first. Serialized row by row as "e00" .. "e33".
class Matrix4x4f
{
public:
    float m_Data[16];

    // Uninitialised, like the plain value it is; call SetIdentity or a Set* builder.
    Matrix4x4f() {}
    explicit Matrix4x4f(const float data[16]);
    explicit Matrix4x4f(const Matrix3x3f& m) { FromMatrix3x3(m); }

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 4]; }
    float& operator[](int i) { return m_Data[i]; }
    const float& operator[](int i) const { return m_Data[i]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }
    void SetPosition(const Vector3f& v)
    {
        m_Data[12] = v.x;
        m_Data[13] = v.y;
        m_Data[14] = v.z;
    }
    Vector3f GetAxisX() const { return Vector3f(m_Data[0], m_Data[1], m_Data[2]); }
    Vector3f GetAxisY() const { return Vector3f(m_Data[4], m_Data[5], m_Data[6]); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }

    // Affine point transform M x (p, 1) without the projective row.
    Vector3f MultiplyPoint3(const Vector3f& p) const
    {
        return Vector3f(m_Data[0] * p.x + m_Data[4] * p.y + m_Data[8] * p.z + m_Data[12],
                        m_Data[1] * p.x + m_Data[5] * p.y + m_Data[9] * p.z + m_Data[13],
                        m_Data[2] * p.x + m_Data[6] * p.y + m_Data[10] * p.z + m_Data[14]);
    }
    // Direction transform M x (d, 0).
    Vector3f MultiplyVector3(const Vector3f& d) const
    {
        return Vector3f(m_Data[0] * d.x + m_Data[4] * d.y + m_Data[8] * d.z,
                        m_Data[1] * d.x + m_Data[5] * d.y + m_Data[9] * d.z,
                        m_Data[2] * d.x + m_Data[6] * d.y + m_Data[10] * d.z);
    }

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    // The 3x3 in the upper-left part, zero translation, element 15 = 1.
    Matrix4x4f& FromMatrix3x3(const Matrix3x3f& m);
    Matrix4x4f& SetTranslate(const Vector3f& v);
    Matrix4x4f& SetScale(const Vector3f& v);
    // T x R.
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    // T x R x S.
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // The inverse of SetTR, built directly from the conjugate rotation.
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);
    // self := self x T(v) / self x S(v).
    Matrix4x4f& Translate(const Vector3f& v);
    Matrix4x4f& Scale(const Vector3f& v);
    // self := self x b.
    Matrix4x4f& MultiplyInPlace(const Matrix4x4f& b);
    Matrix4x4f& Transpose();
    // False for a singular matrix, which becomes all zeros.
    bool Invert();

    // Clip-space projections (the camera looks down -z, depth maps to [-1, 1]). No argument is checked.
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    Matrix4x4f& SetPerspective(float fovyDegrees, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);

    static const char* GetTypeString() { return "Matrix4x4f"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Stored row by row from the column-major memory.
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(Get(row, column), kNames[row * 4 + column]);
    }

    static const Matrix4x4f identity;
};

// out := a x b; out must not alias a or b.
void MultiplyMatrices4x4(Matrix4x4f* out, const Matrix4x4f* a, const Matrix4x4f* b);
// The plain product with the device routine's argument order: out := a x b, out not aliasing a or b.
void MultiplyMatrices4x4_VFP(const float* a, const float* b, float* out);
// out[i] := a[i] x b[i] for i below count; each array holds count matrices of 16 floats.
void MultiplyMatrixArray4x4_VFP(const float* a, const float* b, float* out, int count);
inline Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4(&out, &a, &b);
    return out;
}
// out[i] := base x a[i] x b[i] for i below count.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                    int count);
void CopyMatrix(const float* source, float* destination);
// True when all 16 elements differ by strictly less than the tolerance.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance = Vector3f::epsilon);
// out[i] := M x (in[i], 1) without the projective row.
void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
// out[i] := upper-left 3x3 of M x in[i].
void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
// Gauss-Jordan with partial pivoting. Singular: dst all zeros and false. src and dst may be the same.
bool InvertMatrix4x4Full(const float* src, float* dst);
