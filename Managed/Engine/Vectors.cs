using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OxbelEngine
{
    // Points, directions and sizes. `==` tolerates a squared distance below 9.99999944e-11 (1e-5 squared in
    // single precision); Equals is exact. Hashes mix the raw bit patterns of the components.
    public struct Vector2
    {
        public float x;
        public float y;

        public Vector2(float x, float y)
        {
            this.x = x;
            this.y = y;
        }

        public static Vector2 zero
        {
            get { return new Vector2(0.0F, 0.0F); }
        }

        public float sqrMagnitude
        {
            get { return x * x + y * y; }
        }

        public static float SqrMagnitude(Vector2 v)
        {
            return v.x * v.x + v.y * v.y;
        }

        public static Vector2 operator +(Vector2 a, Vector2 b)
        {
            return new Vector2(a.x + b.x, a.y + b.y);
        }

        public static Vector2 operator -(Vector2 a, Vector2 b)
        {
            return new Vector2(a.x - b.x, a.y - b.y);
        }

        public static Vector2 operator -(Vector2 a)
        {
            return new Vector2(-a.x, -a.y);
        }

        public static Vector2 operator *(Vector2 a, float d)
        {
            return new Vector2(a.x * d, a.y * d);
        }

        public static Vector2 operator *(float d, Vector2 a)
        {
            return new Vector2(a.x * d, a.y * d);
        }

        public static bool operator ==(Vector2 a, Vector2 b)
        {
            return SqrMagnitude(a - b) < VectorTolerance.kSquaredDistance;
        }

        public static bool operator !=(Vector2 a, Vector2 b)
        {
            return SqrMagnitude(a - b) >= VectorTolerance.kSquaredDistance;
        }

        public static implicit operator Vector2(Vector3 v)
        {
            return new Vector2(v.x, v.y);
        }

        public static implicit operator Vector3(Vector2 v)
        {
            return new Vector3(v.x, v.y, 0.0F);
        }

        public override int GetHashCode()
        {
            return FloatBits.Of(x) ^ (FloatBits.Of(y) << 2);
        }

        public override bool Equals(object other)
        {
            if (!(other is Vector2))
                return false;
            Vector2 v = (Vector2)other;
            return x.Equals(v.x) && y.Equals(v.y);
        }

        public override string ToString()
        {
            return String.Format("({0:F1}, {1:F1})", x, y);
        }
    }

    public struct Vector3
    {
        public float x;
        public float y;
        public float z;

        [MethodImpl(Inlining.Aggressive)]
        public Vector3(float x, float y, float z)
        {
            this.x = x;
            this.y = y;
            this.z = z;
        }

        public Vector3(float x, float y)
        {
            this.x = x;
            this.y = y;
            z = 0.0F;
        }

        public static Vector3 zero
        {
            get { return new Vector3(0.0F, 0.0F, 0.0F); }
        }

        public static Vector3 one
        {
            get { return new Vector3(1.0F, 1.0F, 1.0F); }
        }

        public static Vector3 forward
        {
            get { return new Vector3(0.0F, 0.0F, 1.0F); }
        }

        public static Vector3 up
        {
            get { return new Vector3(0.0F, 1.0F, 0.0F); }
        }

        public static Vector3 right
        {
            get { return new Vector3(1.0F, 0.0F, 0.0F); }
        }

        public static Vector3 Scale(Vector3 a, Vector3 b)
        {
            return new Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
        }

        public static float Dot(Vector3 a, Vector3 b)
        {
            return a.x * b.x + a.y * b.y + a.z * b.z;
        }

        public static float SqrMagnitude(Vector3 v)
        {
            return v.x * v.x + v.y * v.y + v.z * v.z;
        }

        public float sqrMagnitude
        {
            get { return x * x + y * y + z * z; }
        }

        public static float Magnitude(Vector3 v)
        {
            return Mathf.Sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        }

        public float magnitude
        {
            get { return Mathf.Sqrt(x * x + y * y + z * z); }
        }

        public static float Distance(Vector3 a, Vector3 b)
        {
            Vector3 d = new Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
            return Mathf.Sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        }

        // Below a length of 1e-5 (or for a NaN length) the zero vector.
        public static Vector3 Normalize(Vector3 v)
        {
            float m = Magnitude(v);
            if (m > 1E-05F)
                return v / m;
            return zero;
        }

        public Vector3 normalized
        {
            get { return Normalize(this); }
        }

        public static Vector3 Min(Vector3 a, Vector3 b)
        {
            return new Vector3(Mathf.Min(a.x, b.x), Mathf.Min(a.y, b.y), Mathf.Min(a.z, b.z));
        }

        public static Vector3 Max(Vector3 a, Vector3 b)
        {
            return new Vector3(Mathf.Max(a.x, b.x), Mathf.Max(a.y, b.y), Mathf.Max(a.z, b.z));
        }

        public static Vector3 operator +(Vector3 a, Vector3 b)
        {
            return new Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
        }

        public static Vector3 operator -(Vector3 a, Vector3 b)
        {
            return new Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
        }

        public static Vector3 operator -(Vector3 a)
        {
            return new Vector3(-a.x, -a.y, -a.z);
        }

        public static Vector3 operator *(Vector3 a, float d)
        {
            return new Vector3(a.x * d, a.y * d, a.z * d);
        }

        public static Vector3 operator *(float d, Vector3 a)
        {
            return new Vector3(a.x * d, a.y * d, a.z * d);
        }

        // Three true divisions, not a multiplication by 1 / d.
        public static Vector3 operator /(Vector3 a, float d)
        {
            return new Vector3(a.x / d, a.y / d, a.z / d);
        }

        public static bool operator ==(Vector3 a, Vector3 b)
        {
            return SqrMagnitude(a - b) < VectorTolerance.kSquaredDistance;
        }

        public static bool operator !=(Vector3 a, Vector3 b)
        {
            return SqrMagnitude(a - b) >= VectorTolerance.kSquaredDistance;
        }

        public override int GetHashCode()
        {
            return FloatBits.Of(x) ^ (FloatBits.Of(y) << 2) ^ (FloatBits.Of(z) >> 2);
        }

        public override bool Equals(object other)
        {
            if (!(other is Vector3))
                return false;
            Vector3 v = (Vector3)other;
            return x.Equals(v.x) && y.Equals(v.y) && z.Equals(v.z);
        }

        public override string ToString()
        {
            return String.Format("({0:F1}, {1:F1}, {2:F1})", x, y, z);
        }
    }

    public struct Vector4
    {
        public float x;
        public float y;
        public float z;
        public float w;

        public Vector4(float x, float y, float z, float w)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            this.w = w;
        }

        public Vector4(float x, float y)
        {
            this.x = x;
            this.y = y;
            z = 0.0F;
            w = 0.0F;
        }

        public static implicit operator Vector3(Vector4 v)
        {
            return new Vector3(v.x, v.y, v.z);
        }

        public override int GetHashCode()
        {
            return FloatBits.Of(x) ^ (FloatBits.Of(y) << 2) ^ (FloatBits.Of(z) >> 2) ^ (FloatBits.Of(w) >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Vector4))
                return false;
            Vector4 v = (Vector4)other;
            return x.Equals(v.x) && y.Equals(v.y) && z.Equals(v.z) && w.Equals(v.w);
        }

        public override string ToString()
        {
            return String.Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", new object[] { x, y, z, w });
        }
    }

    internal static class VectorTolerance
    {
        // The single-precision product 1e-5 * 1e-5 (bit pattern 0x2EDBE6FE).
        internal const float kSquaredDistance = 9.99999944E-11F;
    }

    // The raw bit pattern of a float as a signed integer, read through an overlay (no unsafe code).
    [StructLayout(LayoutKind.Explicit)]
    internal struct FloatBits
    {
        [FieldOffset(0)]
        private float m_Float;
        [FieldOffset(0)]
        private int m_Bits;

        internal static int Of(float value)
        {
            FloatBits overlay = new FloatBits();
            overlay.m_Float = value;
            return overlay.m_Bits;
        }
    }
}
