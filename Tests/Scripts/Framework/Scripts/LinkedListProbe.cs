using System.Text;

// An item of the probes' lists, named for the results.
public class NamedItem : IVuLinkedItem<NamedItem>
{
    public string label;
    private NamedItem m_Prev;
    private NamedItem m_Next;

    public NamedItem(string text)
    {
        label = text;
    }

    public NamedItem prevItem
    {
        get { return m_Prev; }
        set { m_Prev = value; }
    }

    public NamedItem nextItem
    {
        get { return m_Next; }
        set { m_Next = value; }
    }
}

// Walks and removals of VuLinkedList; each probe returns what it saw.
public static class LinkedListProbe
{
    static VuLinkedList<NamedItem> MakeList(out NamedItem a, out NamedItem b, out NamedItem c)
    {
        VuLinkedList<NamedItem> list = new VuLinkedList<NamedItem>();
        a = new NamedItem("a");
        b = new NamedItem("b");
        c = new NamedItem("c");
        list.Add(a);
        list.Add(b);
        list.Add(c);
        return list;
    }

    static string Labels(VuLinkedList<NamedItem> list)
    {
        StringBuilder text = new StringBuilder();
        for (bool more = list.Rewind(); more; more = list.MoveNext())
            text.Append(list.Current.label);
        return text.ToString();
    }

    // Items added a, b, c walk c, b, a.
    public static string WalkOrder()
    {
        NamedItem a, b, c;
        VuLinkedList<NamedItem> list = MakeList(out a, out b, out c);
        return Labels(list) + " count " + list.Count;
    }

    // Each item removes itself while the list's own cursor stands on it.
    public static string CursorWalkRemovingEach()
    {
        NamedItem a, b, c;
        VuLinkedList<NamedItem> list = MakeList(out a, out b, out c);
        StringBuilder seen = new StringBuilder();
        for (bool more = list.Rewind(); more; more = list.MoveNext())
        {
            seen.Append(list.Current.label);
            list.Remove(list.Current);
        }
        return seen + " empty " + list.Empty + " count " + list.Count;
    }

    // An iterator walk whose visit removes the given item; what the walk visited.
    static string IteratorWalkRemoving(string visitLabel, string removeLabel)
    {
        NamedItem a, b, c;
        VuLinkedList<NamedItem> list = MakeList(out a, out b, out c);
        StringBuilder seen = new StringBuilder();
        VuListCursor<NamedItem> walk = list.Begin();
        while (!walk.Done)
        {
            NamedItem item = walk.Current;
            seen.Append(item.label);
            if (item.label == visitLabel)
                for (NamedItem each = list.Head; each != null; each = each.nextItem)
                    if (each.label == removeLabel)
                    {
                        list.Remove(each);
                        break;
                    }
            walk.Next();
        }
        return seen + " left " + Labels(list);
    }

    public static string IteratorRemovals()
    {
        return IteratorWalkRemoving("b", "b") + "|" + IteratorWalkRemoving("c", "c") + "|" +
               IteratorWalkRemoving("a", "a") + "|" + IteratorWalkRemoving("c", "b");
    }

    public static string IteratorPool()
    {
        VuLinkedList<NamedItem> list = new VuLinkedList<NamedItem>();
        VuListCursor<NamedItem> empty = list.Begin();
        string onEmpty = "begin empty done " + empty.Done;
        empty.End();
        list.Add(new NamedItem("x"));
        VuListCursor<NamedItem> first = list.Begin();
        while (first.Next())
        {
        }
        VuListCursor<NamedItem> second = list.Begin();
        string reused = "reused " + ReferenceEquals(first, second);
        second.End();
        second.End();
        VuListCursor<NamedItem> third = list.Begin();
        VuListCursor<NamedItem> fourth = list.Begin();
        return onEmpty + " " + reused + " released twice gives one " + !ReferenceEquals(third, fourth);
    }

    public static string ClearUnlinks()
    {
        NamedItem a, b, c;
        VuLinkedList<NamedItem> list = MakeList(out a, out b, out c);
        list.Clear();
        bool unlinked = a.prevItem == null && a.nextItem == null && b.prevItem == null && b.nextItem == null &&
                        c.prevItem == null && c.nextItem == null;
        return "unlinked " + unlinked + " empty " + list.Empty + " count " + list.Count + " rewind " + list.Rewind();
    }

    // Removing an item that is on no list changes nothing.
    public static string RemoveStranger()
    {
        NamedItem a, b, c;
        VuLinkedList<NamedItem> list = MakeList(out a, out b, out c);
        list.Remove(new NamedItem("z"));
        return Labels(list) + " count " + list.Count;
    }
}
