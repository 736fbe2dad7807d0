using System.Runtime.CompilerServices;

namespace OxbelEngine
{
    public sealed class Animation : Behaviour
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int GetStateCount();
    }
}
