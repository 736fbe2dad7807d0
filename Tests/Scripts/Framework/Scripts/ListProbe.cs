using System.Globalization;
using System.Text;
using OxbelEngine;

// A list item of fixed extents (2 x 1 around its origin) for the layout and motion tests.
public class BoxListItem : MonoBehaviour, IScrollListItem
{
    public Vector2 topLeft = new Vector2(-1, 0.5F);
    public Vector2 bottomRight = new Vector2(1, -0.5F);
    public bool hidden;
    private Rect3D m_ClipRect;
    private bool m_Clipped;

    public bool IsContainer
    {
        get { return true; }
    }

    public void MeasureExtents()
    {
    }

    public Vector2 UpperLeftExtent
    {
        get { return topLeft; }
    }

    public Vector2 LowerRightExtent
    {
        get { return bottomRight; }
    }

    public void Hide(bool hide)
    {
        hidden = hide;
    }

    public bool managed
    {
        get { return false; }
    }

    public Rect3D clippingRect
    {
        get { return m_ClipRect; }
        set
        {
            m_ClipRect = value;
            m_Clipped = true;
        }
    }

    public bool clipped
    {
        get { return m_Clipped; }
        set { m_Clipped = value; }
    }

    public void Unclip()
    {
        m_Clipped = false;
    }

    public void RefitCollider()
    {
    }

    public UIScrollingList List
    {
        set { }
    }

    public int Index { get; set; }
    public string Text { get; set; }

    public SpriteText TextObject
    {
        get { return null; }
    }

    public object Data { get; set; }
    public bool Selected { get; set; }

    public void OnDestroy()
    {
    }
}

// Scrolling lists on probe objects: layout, dragging with rays along +z, the glide and the clipping pass.
public static class ListProbe
{
    private static UIScrollingList List()
    {
        return (UIScrollingList)ProbeScene.Find("list").GetComponent(typeof(UIScrollingList));
    }

    // A list "list" with a 10 x 4 window and count box items of 2 x 1.
    public static string Make(int orientation, float gap, int count)
    {
        UIScrollingList list = (UIScrollingList)ProbeScene.Make("list").AddComponent(typeof(UIScrollingList));
        list.orientation = (UIScrollingList.Orientation)orientation;
        list.viewArea = new Vector2(10, 4);
        list.itemGap = gap;
        for (int i = 0; i < count; ++i)
            Append();
        return "";
    }

    // A list as Make's, linked to a scroll bar "list slider" 10 long whose 1-wide knob runs from x 0 to 10.
    public static string MakeWithSlider(int count)
    {
        UISliderBar bar = (UISliderBar)ProbeScene.Make("list slider").AddComponent(typeof(UISliderBar));
        bar.SetAnchor(SpriteRoot.SpriteAnchor.MiddleLeft);
        bar.SetSize(10, 1);
        bar.knobSize = new Vector2(1, 1);
        UIScrollingList list = (UIScrollingList)ProbeScene.Make("list").AddComponent(typeof(UIScrollingList));
        list.viewArea = new Vector2(10, 4);
        list.itemGap = 0.5F;
        list.slider = bar;
        for (int i = 0; i < count; ++i)
            Append();
        return "";
    }

    // The knob grabbed where it is and dragged to x along the bar; then the slider's value, the list's position
    // and the mover's place.
    public static string DragKnob(float x)
    {
        SliderKnob knob = Slider().Knob;
        knob.Grab(knob.transform.localPosition);
        knob.Drag(new Vector3(x, 0, 0));
        UIScrollingList list = List();
        return SliderValue() + " " + Show.F(list.ScrollPosition) + " " + Show.V(list.transform.GetChild(0).localPosition);
    }

    public static string SliderValue()
    {
        return Show.F(Slider().Value);
    }

    private static UISliderBar Slider()
    {
        return (UISliderBar)ProbeScene.Find("list slider").GetComponent(typeof(UISliderBar));
    }

    public static string Append()
    {
        UIScrollingList list = List();
        BoxListItem item = (BoxListItem)ProbeScene.Make("item" + list.Count).AddComponent(typeof(BoxListItem));
        list.AddItem(item);
        return Positions();
    }

    public static string Insert(int index)
    {
        UIScrollingList list = List();
        BoxListItem item = (BoxListItem)ProbeScene.Make("item" + list.Count).AddComponent(typeof(BoxListItem));
        list.InsertItem(item, index);
        return Positions();
    }

    // Each item's place along the axis with its index, then the content length.
    public static string Positions()
    {
        UIScrollingList list = List();
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < list.Count; ++i)
        {
            Vector3 at = list.GetItem(i).transform.localPosition;
            float along = list.orientation == UIScrollingList.Orientation.HORIZONTAL ? at.x : at.y;
            text.Append(Show.F(along)).Append('#').Append(list.GetItem(i).Index).Append(' ');
        }
        return text.Append("extent ").Append(Show.F(list.ContentExtent)).ToString();
    }

    // Which items show (1) and which are hidden (0), and which are clipped (c).
    public static string Shown()
    {
        UIScrollingList list = List();
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < list.Count; ++i)
        {
            BoxListItem item = (BoxListItem)list.GetItem(i);
            text.Append(item.hidden ? '0' : '1');
            if (!item.hidden && item.clipped)
                text.Append('c');
        }
        return text.ToString();
    }

    // One drag step of the pointer by dx (and dy) on the list's plane.
    public static string Drag(float dx, float dy)
    {
        List().DragScroll(Pointer(dx, dy));
        return State();
    }

    // count drag steps of dx each; the most negative and the most positive positions passed.
    public static string DragMany(float dx, int count)
    {
        float least = float.PositiveInfinity, most = float.NegativeInfinity;
        for (int i = 0; i < count; ++i)
        {
            List().DragScroll(Pointer(dx, 0));
            least = Mathf.Min(least, List().ScrollPosition);
            most = Mathf.Max(most, List().ScrollPosition);
        }
        return Show.F(least) + " " + Show.F(most);
    }

    private static POINTER_INFO Pointer(float dx, float dy)
    {
        POINTER_INFO pointer = new POINTER_INFO();
        pointer.eventKind = POINTER_EVENT.DRAG;
        pointer.isDown = true;
        pointer.moveDelta = new Vector3(dx, dy, 0);
        pointer.ray = new Ray(new Vector3(dx, dy, -10), Vector3.forward);
        pointer.previousRay = new Ray(new Vector3(0, 0, -10), Vector3.forward);
        return pointer;
    }

    public static string Release()
    {
        List().DragEnded();
        return State();
    }

    public static string ScrollTo(float position)
    {
        List().ScrollTo(position);
        return State();
    }

    // The position, the mover's place and whether the list still moves.
    public static string State()
    {
        UIScrollingList list = List();
        Transform mover = list.transform.GetChild(0);
        return Show.F(list.ScrollPosition) + " " + Show.V(mover.localPosition) + " " + list.IsScrolling;
    }

    // The position to the last digit.
    public static string Exact()
    {
        return List().ScrollPosition.ToString("R", CultureInfo.InvariantCulture);
    }
}

// A list entry button without a mesh: renderers and mesh filters do not reach scripts in this build, so it skips
// the sprite's start-up (its input handling does not need it).
public class MeshlessEntry : UIListEntryButton
{
    public override void Awake()
    {
    }

    public override void Start()
    {
    }
}

// A list command button without a mesh, as MeshlessEntry.
public class MeshlessCommand : UIListCommandButton
{
    public override void Awake()
    {
    }

    public override void Start()
    {
    }
}

// List entry buttons and groups in a list, fed pointer records directly.
public static class ListEntryProbe
{
    private static UIScrollingList List()
    {
        return (UIScrollingList)ProbeScene.Find("list").GetComponent(typeof(UIScrollingList));
    }

    // A horizontal list with a 10 x 4 window, a drag threshold of 5 and count entry buttons (of no size: they
    // have no mesh); the list's receiver logs "clicked".
    public static string Make(int count)
    {
        return Make(count, typeof(MeshlessEntry));
    }

    // As Make, with command buttons.
    public static string MakeCommands(int count)
    {
        return Make(count, typeof(MeshlessCommand));
    }

    private static string Make(int count, System.Type entryType)
    {
        GameObject holder = ProbeScene.Make("list");
        UIScrollingList list = (UIScrollingList)holder.AddComponent(typeof(UIScrollingList));
        list.viewArea = new Vector2(10, 4);
        list.itemGap = 0.5F;
        list.dragThreshold = 5;
        list.receiverScript = (MonoBehaviour)holder.AddComponent(typeof(ButtonReceiver));
        list.receiverMethod = "Clicked";
        for (int i = 0; i < count; ++i)
        {
            UIListEntryButton entry = (UIListEntryButton)ProbeScene.Make("entry" + i).AddComponent(entryType);
            list.AddItem(entry);
        }
        return "";
    }

    // A press on the entry and its end after the pointer travelled that far; the selection and the entry's state.
    public static string Tap(int index, float travel)
    {
        UIListEntryButton entry = (UIListEntryButton)List().GetItem(index);
        POINTER_INFO pointer = new POINTER_INFO();
        pointer.pointerKind = POINTER_KIND.TOUCH;
        pointer.eventKind = POINTER_EVENT.PRESS;
        pointer.tapCandidate = true;
        entry.HandleInput(pointer);
        pointer.eventKind = POINTER_EVENT.TAP;
        pointer.position = new Vector3(travel, 0, 0);
        entry.HandleInput(pointer);
        return Selection() + " " + entry.State;
    }

    public static string Selection()
    {
        IScrollListItem selected = List().SelectedItem;
        return selected == null ? "none" : "selected " + selected.Index;
    }

    // Selects entry 1, then clears the list, destroying its entries.
    public static string ClearSelected()
    {
        List().SetSelectedItem(1);
        string before = Selection();
        List().ClearList(true);
        return before + " -> " + Selection() + " count " + List().Count;
    }

    // Entry 1 removed: the selection it held goes, the others close up.
    public static string RemoveSelected()
    {
        List().SetSelectedItem(1);
        IScrollListItem removed = List().GetItem(1);
        List().RemoveItem(1, false);
        return Selection() + " " + removed.Selected + " " + ListProbeText.Places(List());
    }

    // A group at the origin over a 2 x 1 button three units to its right; the group's extents.
    public static string GroupExtents()
    {
        GameObject group = ProbeScene.Make("group");
        UIListEntryGroup item = (UIListEntryGroup)group.AddComponent(typeof(UIListEntryGroup));
        GameObject child = ProbeScene.Make("child", new Vector3(3, 0, 0));
        child.transform.parent = group.transform;
        ProbeButton button = (ProbeButton)child.AddComponent(typeof(ProbeButton));
        button.SetSize(2, 1);
        item.MeasureExtents();
        return Show.V(item.UpperLeftExtent) + Show.V(item.LowerRightExtent) + " " +
               ReferenceEquals(button.GetContainer(), item) + " " + (item.FindSpriteByName("child") == button) + " " +
               (item.FindSpriteByName("Child") == null);
    }
}

public static class ListProbeText
{
    public static string Places(UIScrollingList list)
    {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < list.Count; ++i)
            text.Append(Show.F(list.GetItem(i).transform.localPosition.x)).Append(' ');
        return text.ToString().TrimEnd();
    }
}
