using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OxbelEngine
{
    // The device: screen orientation, model, generation and network reachability.
    public sealed class iPhoneSettings
    {
        // 1 portrait, 2 upside down, 3 landscape left, 4 landscape right; other values are ignored.
        public static extern int screenOrientation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern string model
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern int generation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // 0 not reachable, 1 through the carrier's data network, 2 through a local-area network.
        public static extern int internetReachability
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }

    // The arguments of the keyboard's constructor helper, passed by value; flags are 0 or 1.
    [StructLayout(LayoutKind.Sequential)]
    internal struct iPhoneKeyboard_InternalConstructorHelperArguments
    {
        public string text;
        public string textPlaceholder;
        public uint keyboardType;
        public uint autocorrection;
        public uint multiline;
        public uint secure;
        public uint alert;
    }

    // The on-screen keyboard as one script opened it. A coroutine that yields it resumes once the keyboard is up.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class iPhoneKeyboard
    {
        internal IntPtr m_Ptr;

        public iPhoneKeyboard(string text, int keyboardType, bool autocorrection, bool multiline, bool secure,
                              bool alert, string textPlaceholder)
        {
            iPhoneKeyboard_InternalConstructorHelperArguments arguments =
                new iPhoneKeyboard_InternalConstructorHelperArguments();
            arguments.text = text;
            arguments.textPlaceholder = textPlaceholder;
            arguments.keyboardType = (uint)keyboardType;
            arguments.autocorrection = autocorrection ? 1u : 0u;
            arguments.multiline = multiline ? 1u : 0u;
            arguments.secure = secure ? 1u : 0u;
            arguments.alert = alert ? 1u : 0u;
            iPhoneKeyboard_InternalConstructorHelper(arguments);
        }

        public static iPhoneKeyboard Open(string text, int keyboardType, bool autocorrection, bool multiline,
                                          bool secure, bool alert, string textPlaceholder)
        {
            return new iPhoneKeyboard(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
        }

        public static iPhoneKeyboard Open(string text, int keyboardType, bool autocorrection, bool multiline,
                                          bool secure)
        {
            return Open(text, keyboardType, autocorrection, multiline, secure, false, "");
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Destroy();

        ~iPhoneKeyboard()
        {
            Destroy();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void iPhoneKeyboard_InternalConstructorHelper(
            iPhoneKeyboard_InternalConstructorHelperArguments arguments);

        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool active
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool done
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern bool autorotateToPortrait
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern bool autorotateToPortraitUpsideDown
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern bool autorotateToLandscapeLeft
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern bool autorotateToLandscapeRight
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }

    // Editor drawing; does nothing in the player.
    public sealed class Gizmos
    {
        public static void DrawLine(Vector3 from, Vector3 to)
        {
            INTERNAL_CALL_DrawLine(ref from, ref to);
        }

        public static void DrawWireSphere(Vector3 center, float radius)
        {
            INTERNAL_CALL_DrawWireSphere(ref center, radius);
        }

        public static void DrawWireCube(Vector3 center, Vector3 size)
        {
            INTERNAL_CALL_DrawWireCube(ref center, ref size);
        }

        public static Color color
        {
            set { INTERNAL_set_color(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_DrawLine(ref Vector3 from, ref Vector3 to);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_DrawWireSphere(ref Vector3 center, float radius);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_DrawWireCube(ref Vector3 center, ref Vector3 size);

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_set_color(ref Color value);
    }

    // A managed object holding a raw native pointer instead of an engine instance ID.
    [StructLayout(LayoutKind.Sequential)]
    public class HandleReference
    {
        internal IntPtr m_Ptr;

        public static bool operator ==(HandleReference x, HandleReference y)
        {
            object a = x;
            object b = y;
            if (a == null && b == null)
                return true;
            if (b == null)
                return x.m_Ptr == IntPtr.Zero;
            if (a == null)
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
