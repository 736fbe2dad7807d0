// A walk over a VuLinkedList handed out by the list's Begin. A walk that runs to its end gives itself back;
// one left early calls End.
public class VuListCursor<T> where T : class, IVuLinkedItem<T>
{
    protected T current;
    protected VuLinkedList<T> list;
    // Set when the item the walk stood on was the head and was removed: the next step goes to the head.
    private bool m_BeforeHead;

    public T Current
    {
        get { return current; }
        set
        {
            current = value;
            m_BeforeHead = false;
        }
    }

    // True when the list is empty (the walk is then already over).
    public bool Begin(VuLinkedList<T> l)
    {
        list = l;
        Current = l.Head;
        return current == null;
    }

    public bool Done
    {
        get { return current == null && !m_BeforeHead; }
    }

    public bool Next()
    {
        if (AdvanceKeep())
            return true;
        list.ReleaseIterator(this);
        return false;
    }

    // Next without giving the iterator back at the end, for a walk that is begun again and again.
    public bool AdvanceKeep()
    {
        if (m_BeforeHead)
            Current = list.Head;
        else if (current != null)
            current = current.nextItem;
        return current != null;
    }

    public void End()
    {
        list.ReleaseIterator(this);
    }

    internal void ParkBeforeHead()
    {
        current = null;
        m_BeforeHead = true;
    }
}
