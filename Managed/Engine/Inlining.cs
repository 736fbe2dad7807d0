using System.Runtime.CompilerServices;

namespace OxbelEngine
{
    // The runtime inlines only very short methods on its own; the small value-type helpers on the paths scripts
    // call every frame (constructors, products, rotations) ask for it explicitly. The assembly is built against
    // the 2.0 class libraries, which lack the named flag, so its value is spelled out.
    internal static class Inlining
    {
        internal const MethodImplOptions Aggressive = (MethodImplOptions)256;
    }
}
