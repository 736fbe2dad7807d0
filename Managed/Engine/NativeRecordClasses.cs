using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OxbelEngine
{
    // Classes whose first field holds the address of a native record that the engine owns.

    // An animation event handed to a script function: it reaches the clip's event record for the length of the
    // call, then none. A record of its own is freed when the object is collected.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AnimationEvent
    {
        internal IntPtr m_Ptr;

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Destroy();

        ~AnimationEvent()
        {
            Destroy();
        }
    }

    // A level or asset load in progress; the engine's operation is released when the object is collected.
    [StructLayout(LayoutKind.Sequential)]
    public class AsyncOperation
    {
        internal IntPtr m_Ptr;

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void InternalDestroy();

        ~AsyncOperation()
        {
            InternalDestroy();
        }
    }

    public sealed class AssetBundleRequest : AsyncOperation
    {
    }

    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class Coroutine
    {
        internal IntPtr m_Ptr;
    }





    public struct CacheIndex
    {
        public string name;
        public int bytesUsed;
        public int expires;
    }
}
