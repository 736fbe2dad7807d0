using System;
using System.Reflection;
using System.Runtime.InteropServices;

namespace OxbelEngine
{
    // Yields a coroutine for a number of seconds; the coroutine runner reads the first field directly.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class WaitForSeconds
    {
        internal float m_Seconds;

        public WaitForSeconds(float seconds)
        {
            m_Seconds = seconds;
        }
    }

    // Yields a coroutine until the next fixed-step update.
    public sealed class WaitForFixedUpdate
    {
    }

    // Yields a coroutine until the end of the frame.
    public sealed class WaitForEndOfFrame
    {
    }

    // The engine's entry points for calling a script method by name through reflection.
    public sealed class SetupCoroutine
    {
        private const BindingFlags kInstanceFlags =
            BindingFlags.InvokeMethod | BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;
        private const BindingFlags kStaticFlags =
            BindingFlags.InvokeMethod | BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic;

        public static object InvokeMember(object behaviour, string name, object variable)
        {
            object[] arguments = variable == null ? null : new object[] { variable };
            return behaviour.GetType().InvokeMember(name, kInstanceFlags, null, behaviour, arguments, null, null, null);
        }

        public static object InvokeStatic(Type klass, string name, object variable)
        {
            object[] arguments = variable == null ? null : new object[] { variable };
            return klass.InvokeMember(name, kStaticFlags, null, null, arguments, null, null, null);
        }
    }
}
