using OxbelEngine;

// An item of the demo's scrolling list: a box of the given size around its origin, drawn by a mesh of the scene,
// with its text in a sprite text label that the list clips at its window. Drags on it scroll its list, a press
// that travelled beyond the list's drag threshold is no tap, and a tap makes it the list's selection.
public class DemoListItem : PlainUIObject, IScrollListItem
{
    // Width and height of the item, centred on its origin.
    public Vector2 size = new Vector2(8, 1.6F);
    // Shows the item's text; none keeps the text as the object's name only.
    public SpriteText label;

    private UIScrollingList m_List;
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
        get { return new Vector2(-size.x * 0.5F, size.y * 0.5F); }
    }

    public Vector2 LowerRightExtent
    {
        get { return new Vector2(size.x * 0.5F, -size.y * 0.5F); }
    }

    // The list switches items outside its window off, which hides their meshes.
    public void Hide(bool hide)
    {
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
            if (label != null)
                label.ClipRect = value;
        }
    }

    public bool clipped
    {
        get { return m_Clipped; }
        set
        {
            m_Clipped = value;
            if (label != null)
                label.ClipEnabled = value;
        }
    }

    public void Unclip()
    {
        clipped = false;
    }

    public void RefitCollider()
    {
    }

    public UIScrollingList List
    {
        set { m_List = value; }
    }

    public int Index { get; set; }

    public string Text
    {
        get { return name; }
        set
        {
            name = value;
            if (label != null)
                label.Text = value;
        }
    }

    public SpriteText TextObject
    {
        get { return label; }
    }

    public object Data { get; set; }
    public bool Selected { get; set; }

    public void OnDestroy()
    {
    }

    public override void HandleInput(POINTER_INFO pointer)
    {
        if (m_List == null || !IsEnabled())
            return;
        if ((pointer.pressPosition - pointer.position).sqrMagnitude > m_List.dragThreshold * m_List.dragThreshold &&
            pointer.eventKind == POINTER_EVENT.TAP)
            pointer.eventKind = POINTER_EVENT.RELEASE;
        switch (pointer.eventKind)
        {
        case POINTER_EVENT.DRAG:
            if (!pointer.tapCandidate)
                m_List.DragScroll(pointer);
            break;
        case POINTER_EVENT.NONE:
            if (pointer.isDown)
                m_List.DragScroll(pointer);
            break;
        case POINTER_EVENT.TAP:
            m_List.ItemChosen(this);
            m_List.DragEnded();
            break;
        case POINTER_EVENT.RELEASE:
        case POINTER_EVENT.RELEASE_OUTSIDE:
            m_List.DragEnded();
            break;
        }
    }
}
