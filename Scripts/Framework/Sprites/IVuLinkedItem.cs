// An item that carries its own links, so that putting it on a VuLinkedList allocates nothing. An item on no list
// has both links null; having one pair of links, it is on at most one list at a time.
public interface IVuLinkedItem<T>
{
    T prevItem { get; set; }
    T nextItem { get; set; }
}
