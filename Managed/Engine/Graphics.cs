using System.Runtime.CompilerServices;

namespace OxbelEngine
{
    // The size of the screen in pixels, as the device is held.
    public sealed class Screen
    {
        public static extern int width
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern int height
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
