using System.Collections;
using System.Runtime.CompilerServices;

namespace OxbelEngine
{
    public sealed class Animation : Behaviour, IEnumerable
    {
        // Plays the named clip at once and stops the others.
        public bool Play(string animation)
        {
            return Play(animation, 0);
        }

        // Mode 1 queues the clip behind the playing ones; any other mode plays it at once.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool Play(string animation, int mode);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Blend(string animation, float targetWeight, float fadeLength);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool IsPlaying(string name);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int GetStateCount();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern AnimationState GetStateAtIndex(int index);

        public IEnumerator GetEnumerator()
        {
            return new Enumerator(this);
        }

        // Walks the states by index; the count is read again at every step.
        private sealed class Enumerator : IEnumerator
        {
            private Animation m_Outer;
            private int m_CurrentIndex = -1;

            internal Enumerator(Animation outer)
            {
                m_Outer = outer;
            }

            public object Current
            {
                get { return m_Outer.GetStateAtIndex(m_CurrentIndex); }
            }

            public bool MoveNext()
            {
                int count = m_Outer.GetStateCount();
                m_CurrentIndex++;
                return m_CurrentIndex < count;
            }

            public void Reset()
            {
                m_CurrentIndex = -1;
            }
        }
    }

    // One clip's playback inside an Animation; handed out by the component.
    public sealed class AnimationState : HandleReference
    {
        public AnimationState()
        {
        }
    }
}
