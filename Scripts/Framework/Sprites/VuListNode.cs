// Puts a value that is not a list item on a list.
public class VuListNode<V> : IVuLinkedItem<VuListNode<V>>
{
    public V val;
    public VuListNode<V> prev;
    public VuListNode<V> next;

    public VuListNode(V value)
    {
        val = value;
    }

    public VuListNode<V> prevItem
    {
        get { return prev; }
        set { prev = value; }
    }

    public VuListNode<V> nextItem
    {
        get { return next; }
        set { next = value; }
    }
}
