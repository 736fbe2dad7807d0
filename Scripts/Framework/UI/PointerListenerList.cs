using System.Collections.Generic;

// The UI input manager's pointer or ray listeners, called in the order they were added, each with a copy of the
// record. A listener may add or remove listeners while they are called: a removed one that has not been called
// yet is not called, an added one is called in the same round. The list reuses its storage, so adding and
// removing allocates nothing in steady state.
public class PointerListenerList
{
    private readonly List<PointerInfoListener> m_Listeners = new List<PointerInfoListener>();
    // The position of the listener being called, -1 outside a round.
    private int m_Calling = -1;

    public int Count
    {
        get { return m_Listeners.Count; }
    }

    // The same listener may be added more than once.
    public void Add(PointerInfoListener listener)
    {
        m_Listeners.Add(listener);
    }

    // Removes the first entry equal to the listener (same method, same target); nothing when there is none.
    public void Remove(PointerInfoListener listener)
    {
        int index = m_Listeners.IndexOf(listener);
        if (index < 0)
            return;
        m_Listeners.RemoveAt(index);
        if (index <= m_Calling)
            --m_Calling;
    }

    public void Call(POINTER_INFO record)
    {
        for (m_Calling = 0; m_Calling < m_Listeners.Count; ++m_Calling)
            m_Listeners[m_Calling](record);
        m_Calling = -1;
    }
}
