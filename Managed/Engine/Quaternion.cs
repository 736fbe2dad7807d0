using System;
using System.Runtime.CompilerServices;

namespace OxbelEngine
{
    // A rotation (w the scalar part). Products and point rotation are computed here; the conversions that need
    // trigonometry are internal calls taking their arguments by reference. Euler angles in degrees.
    public struct Quaternion
    {
        public float x;
        public float y;
        public float z;
        public float w;

        [MethodImpl(Inlining.Aggressive)]
        public Quaternion(float x, float y, float z, float w)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            this.w = w;
        }

        public static Quaternion identity
        {
            get { return new Quaternion(0.0F, 0.0F, 0.0F, 1.0F); }
        }

        public static float Dot(Quaternion a, Quaternion b)
        {
            return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        }

        public static Quaternion AngleAxis(float angle, Vector3 axis)
        {
            return INTERNAL_CALL_AngleAxis(angle, ref axis);
        }

        public static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection)
        {
            return INTERNAL_CALL_FromToRotation(ref fromDirection, ref toDirection);
        }

        public static Quaternion LookRotation(Vector3 forward)
        {
            Vector3 up = Vector3.up;
            return INTERNAL_CALL_LookRotation(ref forward, ref up);
        }

        public static Quaternion Inverse(Quaternion rotation)
        {
            return INTERNAL_CALL_Inverse(ref rotation);
        }

        public Vector3 eulerAngles
        {
            get { return Internal_ToEulerRad(this) * 57.29578F; }
        }

        [MethodImpl(Inlining.Aggressive)]
        public static Quaternion Euler(float x, float y, float z)
        {
            Vector3 radians = new Vector3(x * 0.0174532924F, y * 0.0174532924F, z * 0.0174532924F);
            return INTERNAL_CALL_Internal_FromEulerRad(ref radians);
        }

        public static Quaternion Euler(Vector3 euler)
        {
            return Internal_FromEulerRad(euler * 0.0174532924F);
        }

        private static Vector3 Internal_ToEulerRad(Quaternion rotation)
        {
            return INTERNAL_CALL_Internal_ToEulerRad(ref rotation);
        }

        private static Quaternion Internal_FromEulerRad(Vector3 euler)
        {
            return INTERNAL_CALL_Internal_FromEulerRad(ref euler);
        }

        [MethodImpl(Inlining.Aggressive)]
        public static Quaternion operator *(Quaternion lhs, Quaternion rhs)
        {
            return new Quaternion(lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                                  lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                                  lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                                  lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z);
        }

        // Assumes a unit quaternion.
        public static Vector3 operator *(Quaternion rotation, Vector3 point)
        {
            float X = rotation.x * 2.0F;
            float Y = rotation.y * 2.0F;
            float Z = rotation.z * 2.0F;
            float xx = rotation.x * X;
            float yy = rotation.y * Y;
            float zz = rotation.z * Z;
            float xy = rotation.x * Y;
            float xz = rotation.x * Z;
            float yz = rotation.y * Z;
            float wx = rotation.w * X;
            float wy = rotation.w * Y;
            float wz = rotation.w * Z;
            Vector3 result;
            result.x = (1.0F - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z;
            result.y = (xy + wz) * point.x + (1.0F - (xx + zz)) * point.y + (yz - wx) * point.z;
            result.z = (xz - wy) * point.x + (yz + wx) * point.y + (1.0F - (xx + yy)) * point.z;
            return result;
        }

        // Rotations closer than the tolerance compare equal; a NaN dot product compares unequal to nothing.
        public static bool operator ==(Quaternion a, Quaternion b)
        {
            return Dot(a, b) > 0.999999F;
        }

        public static bool operator !=(Quaternion a, Quaternion b)
        {
            return Dot(a, b) <= 0.999999F;
        }

        public override int GetHashCode()
        {
            return FloatBits.Of(x) ^ (FloatBits.Of(y) << 2) ^ (FloatBits.Of(z) >> 2) ^ (FloatBits.Of(w) >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Quaternion))
                return false;
            Quaternion q = (Quaternion)other;
            return x.Equals(q.x) && y.Equals(q.y) && z.Equals(q.z) && w.Equals(q.w);
        }

        public override string ToString()
        {
            return String.Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", new object[] { x, y, z, w });
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern Quaternion INTERNAL_CALL_AngleAxis(float angle, ref Vector3 axis);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern Quaternion INTERNAL_CALL_FromToRotation(ref Vector3 fromDirection, ref Vector3 toDirection);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern Quaternion INTERNAL_CALL_LookRotation(ref Vector3 forward, ref Vector3 upwards);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern Quaternion INTERNAL_CALL_Inverse(ref Quaternion rotation);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern Vector3 INTERNAL_CALL_Internal_ToEulerRad(ref Quaternion rotation);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern Quaternion INTERNAL_CALL_Internal_FromEulerRad(ref Vector3 euler);
    }
}
