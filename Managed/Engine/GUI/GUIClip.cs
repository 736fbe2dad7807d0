using System.Runtime.CompilerServices;

namespace OxbelEngine
{
    // The clip stack of the running GUI pass: groups, scroll views and windows push their rectangles; points
    // convert between the screen and the innermost rectangle's space.
    internal sealed class GUIClip
    {
        internal static void Push(Rect screenRect)
        {
            Push(Event.current, (int)Event.current.rawType, screenRect, Vector2.zero, Vector2.zero, false);
        }

        internal static void Push(Rect screenRect, Vector2 scrollOffset)
        {
            Push(Event.current, (int)Event.current.rawType, screenRect, scrollOffset, Vector2.zero, false);
        }

        internal static void Push(Event evt, int type, Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
        {
            INTERNAL_CALL_Push(evt, type, ref screenRect, ref scrollOffset, ref renderOffset, resetOffset);
        }

        internal static void Pop()
        {
            Pop(Event.current, (int)Event.current.rawType);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_Push(Event evt, int type, ref Rect screenRect, ref Vector2 scrollOffset, ref Vector2 renderOffset, bool resetOffset);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Pop(Event evt, int type);

        public static extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static Vector2 Unclip(Vector2 pos)
        {
            INTERNAL_CALL_Unclip_Vector2(ref pos);
            return pos;
        }

        public static Rect Unclip(Rect rect)
        {
            INTERNAL_CALL_Unclip_Rect(ref rect);
            return rect;
        }

        public static Vector2 Clip(Vector2 absolutePos)
        {
            INTERNAL_CALL_Clip_Vector2(ref absolutePos);
            return absolutePos;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_Unclip_Vector2(ref Vector2 pos);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_Unclip_Rect(ref Rect rect);
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_Clip_Vector2(ref Vector2 absolutePos);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Matrix4x4 GetMatrix();

        internal static void SetMatrix(Event evt, int type, Matrix4x4 m)
        {
            INTERNAL_CALL_SetMatrix(evt, type, ref m);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_SetMatrix(Event evt, int type, ref Matrix4x4 m);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Begin(Event evt, int type);

        internal static Vector2 GetAbsoluteMousePosition()
        {
            Vector2 position;
            INTERNAL_GetAbsoluteMousePosition(out position);
            return position;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_GetAbsoluteMousePosition(out Vector2 position);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void End(int type);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void EndThroughException();
    }
}
