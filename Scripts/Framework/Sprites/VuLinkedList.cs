using System.Collections.Generic;

// A doubly linked list of items that carry their own links; new items go to the front. Two walks survive the
// removal of the item being visited: the list's own cursor (Rewind, then MoveNext), which takes the next item
// before the caller sees the current one, and pooled iterators (Begin, then Next), which the list corrects when
// their item is removed. Items are compared by identity. Main thread only.
public class VuLinkedList<T> where T : class, IVuLinkedItem<T>
{
    protected List<VuListCursor<T>> busyIterators = new List<VuListCursor<T>>();
    protected List<VuListCursor<T>> freeIterators = new List<VuListCursor<T>>();
    protected T head;
    protected T cursor;
    protected T cursorNext;
    protected int count;

    public int Count
    {
        get { return count; }
    }

    public bool Empty
    {
        get { return head == null; }
    }

    public T Head
    {
        get { return head; }
    }

    public T Current
    {
        get { return cursor; }
        set { cursor = value; }
    }

    // An iterator from the list's pool, standing on the head; give it back with End unless Next runs off the end.
    public VuListCursor<T> Begin()
    {
        VuListCursor<T> iterator;
        int last = freeIterators.Count - 1;
        if (last >= 0)
        {
            iterator = freeIterators[last];
            freeIterators.RemoveAt(last);
        }
        else
            iterator = new VuListCursor<T>();
        busyIterators.Add(iterator);
        iterator.Begin(this);
        return iterator;
    }

    // An iterator given back twice enters the pool once.
    public void ReleaseIterator(VuListCursor<T> iterator)
    {
        if (busyIterators.Remove(iterator))
            freeIterators.Add(iterator);
    }

    public bool Rewind()
    {
        cursor = head;
        cursorNext = head != null ? head.nextItem : null;
        return head != null;
    }

    // Removing the current item during the walk leaves it on course; removing the one after it is not supported.
    public bool MoveNext()
    {
        cursor = cursorNext;
        if (cursor != null)
            cursorNext = cursor.nextItem;
        return cursor != null;
    }

    // The item must be on no list.
    public void Add(T item)
    {
        if (head != null)
        {
            item.nextItem = head;
            head.prevItem = item;
        }
        head = item;
        ++count;
    }

    // Iterators standing on the item step back, so that their next step reaches the item that followed it: onto
    // its predecessor, or, for the head, to a place before the new head. An item on no list (not the head, and
    // without a predecessor) is left alone; the item must not be on another list.
    public void Remove(T item)
    {
        if (head == null || item == null || (item != head && item.prevItem == null))
            return;
        if (item == head)
        {
            head = item.nextItem;
            if (head != null)
                head.prevItem = null;
            foreach (VuListCursor<T> iterator in busyIterators)
                if (iterator.Current == item)
                    iterator.ParkBeforeHead();
        }
        else
        {
            foreach (VuListCursor<T> iterator in busyIterators)
                if (iterator.Current == item)
                    iterator.Current = item.prevItem;
            if (item.nextItem != null)
            {
                item.prevItem.nextItem = item.nextItem;
                item.nextItem.prevItem = item.prevItem;
            }
            else if (item.prevItem != null)
                item.prevItem.nextItem = null;
        }
        item.nextItem = null;
        item.prevItem = null;
        --count;
    }

    // Unlinks every item. Busy iterators keep their item (whose next step then ends the walk); the list's own
    // walk ends too.
    public void Clear()
    {
        if (head == null)
            return;
        cursor = head;
        while (cursor != null)
        {
            T next = cursor.nextItem;
            cursor.prevItem = null;
            cursor.nextItem = null;
            cursor = next;
        }
        head = null;
        cursorNext = null;
        count = 0;
    }
}
