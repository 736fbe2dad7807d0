using System;
using System.Runtime.InteropServices;

namespace OxbelEngine
{
    // Base of API classes that hold a native record's address instead of an engine object's instance ID. The
    // engine clears the address when the record goes.
    [StructLayout(LayoutKind.Sequential)]
    public class HandleReference
    {
        internal IntPtr m_Ptr;

        public static bool operator ==(HandleReference x, HandleReference y)
        {
            object xo = x, yo = y;
            if (xo == null && yo == null)
                return true;
            if (yo == null)
                return x.m_Ptr == IntPtr.Zero;
            if (xo == null)
                return y.m_Ptr == IntPtr.Zero;
            return x.m_Ptr == y.m_Ptr;
        }

        public static bool operator !=(HandleReference x, HandleReference y)
        {
            return !(x == y);
        }

        public override bool Equals(object o)
        {
            return (o as HandleReference) == this;
        }

        public override int GetHashCode()
        {
            return (int)m_Ptr.ToInt64();
        }
    }
}
