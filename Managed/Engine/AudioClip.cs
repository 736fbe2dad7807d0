using System.Runtime.CompilerServices;

namespace OxbelEngine
{
    // A sound asset.
    public sealed class AudioClip : Object
    {
        // Seconds; 0 while the clip has no sound.
        public extern float length
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
