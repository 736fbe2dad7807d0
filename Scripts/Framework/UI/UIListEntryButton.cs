using OxbelEngine;

// A button that is an item of a scrolling list: drags on it scroll the list, a press that travels farther than
// the list's drag threshold is no tap, a tap makes it the list's selection (shown pressed until deselected), and
// its box collider follows the part of the sprite the list's clipping leaves. It still fires like a button.
public class UIListEntryButton : UIButton, IScrollListItem
{
    protected UIScrollingList list;
    protected int index;
    protected bool selected;
    // The collider's extent in local space: the hand-made box as found at Awake, or else the computed outer edges.
    protected Vector2 colliderUpperLeft;
    protected Vector2 colliderLowerRight;
    // Centre of a hand-made box as found at Awake.
    protected Vector3 colliderCenter;

    public bool IsContainer
    {
        get { return false; }
    }

    public UIScrollingList List
    {
        set { list = value; }
    }

    public int Index
    {
        get { return index; }
        set { index = value; }
    }

    public SpriteText TextObject
    {
        get { return spriteText; }
    }

    public object Data
    {
        get { return AttachedData; }
        set { AttachedData = value; }
    }

    // A selected item shows pressed.
    public bool Selected
    {
        get { return selected; }
        set
        {
            selected = value;
            EnterState(value ? BUTTON_STATE.PRESSED : BUTTON_STATE.NORMAL);
        }
    }

    public override string Text
    {
        get { return base.Text; }
        set
        {
            base.Text = value;
            MeasureExtents();
            if (list != null)
                list.ItemTextChanged(spriteText);
        }
    }

    public override void Awake()
    {
        base.Awake();
        BoxCollider box = collider as BoxCollider;
        if (userCollider && box != null)
        {
            Vector3 center = box.center, size = box.size;
            colliderUpperLeft = new Vector2(center.x - size.x * 0.5F, center.y + size.y * 0.5F);
            colliderLowerRight = new Vector2(center.x + size.x * 0.5F, center.y - size.y * 0.5F);
            colliderCenter = center;
        }
        colliderIncludesText = true;
        FindTextObject();
    }

    // Adopts the first text below the item when it has none, and puts its text on the item's layer.
    public void FindTextObject()
    {
        if (spriteText == null)
            spriteText = (SpriteText)GetComponentInChildren(typeof(SpriteText));
        if (spriteText == null)
            return;
        spriteText.gameObject.layer = gameObject.layer;
        spriteText.Parent = this;
    }

    public override void MeasureExtents()
    {
        base.MeasureExtents();
        if (userCollider)
            return;
        colliderUpperLeft = upperLeftExtent;
        colliderLowerRight = lowerRightExtent;
    }

    // The label's object goes off while hidden, so that it neither draws nor takes part in anything.
    public override void Hide(bool hide)
    {
        base.Hide(hide);
        if (spriteText != null)
            spriteText.gameObject.active = !hide;
    }

    public override void TruncateRight(float p)
    {
        base.TruncateRight(p);
        FitBoxToTruncation(-(1 - p) * ColliderWidth * 0.5F, float.NaN, p * ColliderWidth, float.NaN);
    }

    public override void TruncateLeft(float p)
    {
        base.TruncateLeft(p);
        FitBoxToTruncation((1 - p) * ColliderWidth * 0.5F, float.NaN, p * ColliderWidth, float.NaN);
    }

    public override void TruncateTop(float p)
    {
        base.TruncateTop(p);
        FitBoxToTruncation(float.NaN, -(1 - p) * ColliderHeight * 0.5F, float.NaN, p * ColliderHeight);
    }

    public override void TruncateBottom(float p)
    {
        base.TruncateBottom(p);
        FitBoxToTruncation(float.NaN, (1 - p) * ColliderHeight * 0.5F, float.NaN, p * ColliderHeight);
    }

    public override void ClearTruncation()
    {
        base.ClearTruncation();
        BoxCollider box = collider as BoxCollider;
        if (box == null)
            return;
        if (!userCollider)
        {
            RefitCollider();
            return;
        }
        box.center = colliderCenter;
        box.size = new Vector3(ColliderWidth, ColliderHeight, 0.001F);
    }

    private float ColliderWidth
    {
        get { return colliderLowerRight.x - colliderUpperLeft.x; }
    }

    private float ColliderHeight
    {
        get { return colliderUpperLeft.y - colliderLowerRight.y; }
    }

    // An automatic box is refitted; a hand-made one takes the centre and size components given (NaN: kept).
    private void FitBoxToTruncation(float centerX, float centerY, float sizeX, float sizeY)
    {
        BoxCollider box = collider as BoxCollider;
        if (box == null)
            return;
        if (!userCollider)
        {
            RefitCollider();
            return;
        }
        Vector3 center = box.center, size = box.size;
        if (!float.IsNaN(centerX))
        {
            center.x = centerX;
            size.x = sizeX;
        }
        if (!float.IsNaN(centerY))
        {
            center.y = centerY;
            size.y = sizeY;
        }
        box.center = center;
        box.size = size;
    }

    public override void OnInput(ref POINTER_INFO pointer)
    {
        if (!inputEnabled)
        {
            ScrollOnly(pointer);
            ForwardToContainer(ref pointer);
            return;
        }
        TapTest(ref pointer);
        if (inputListener != null)
            inputListener(ref pointer);
        switch (pointer.eventKind)
        {
        case POINTER_EVENT.NONE:
            if (pointer.isDown && list != null)
                list.DragScroll(pointer);
            break;
        case POINTER_EVENT.PRESS:
            EnterState(BUTTON_STATE.PRESSED);
            break;
        case POINTER_EVENT.RELEASE:
        case POINTER_EVENT.RELEASE_OUTSIDE:
            Released(pointer);
            break;
        case POINTER_EVENT.TAP:
            Tapped(pointer);
            break;
        case POINTER_EVENT.HOVER_MOVE:
            if (!ShowsSelection)
                Hover();
            break;
        case POINTER_EVENT.HOVER_LEAVE:
            if (!ShowsSelection)
                EnterState(BUTTON_STATE.NORMAL);
            break;
        case POINTER_EVENT.DRAG:
            if (pointer.tapCandidate)
                EnterState(BUTTON_STATE.PRESSED);
            else
            {
                if (!ShowsSelection)
                    EnterState(BUTTON_STATE.NORMAL);
                if (list != null)
                    list.DragScroll(pointer);
            }
            break;
        }
        ForwardToContainer(ref pointer);
        FireOn(pointer.eventKind);
    }

    // Whether the item keeps the pressed look of the list's selection through hovers, drags and releases.
    protected virtual bool ShowsSelection
    {
        get { return selected; }
    }

    // A press that ended without a tap.
    protected virtual void Released(POINTER_INFO pointer)
    {
        if (!ShowsSelection)
            EnterState(BUTTON_STATE.NORMAL);
        EndDrag();
    }

    // A tap makes the item the list's selection.
    protected virtual void Tapped(POINTER_INFO pointer)
    {
        if (list != null)
            list.ItemChosen(this);
        EndDrag();
    }

    // A disabled item still scrolls its list.
    protected void ScrollOnly(POINTER_INFO pointer)
    {
        if (list == null)
            return;
        switch (pointer.eventKind)
        {
        case POINTER_EVENT.NONE:
        case POINTER_EVENT.DRAG:
            list.DragScroll(pointer);
            break;
        case POINTER_EVENT.RELEASE:
        case POINTER_EVENT.TAP:
        case POINTER_EVENT.RELEASE_OUTSIDE:
            list.DragEnded();
            break;
        }
    }

    // A press that travelled farther than the list's drag threshold is no tap.
    protected void TapTest(ref POINTER_INFO pointer)
    {
        if (list == null)
            return;
        float threshold = list.dragThreshold;
        if ((pointer.pressPosition - pointer.position).sqrMagnitude <= threshold * threshold)
            return;
        pointer.tapCandidate = false;
        if (pointer.eventKind == POINTER_EVENT.TAP)
            pointer.eventKind = POINTER_EVENT.RELEASE;
    }

    protected void EndDrag()
    {
        if (list != null)
            list.DragEnded();
    }

    protected void Hover()
    {
        if (hoverSound != null && buttonState != BUTTON_STATE.HOVER)
            hoverSound.PlayOneShot(hoverSound.clip);
        EnterState(BUTTON_STATE.HOVER);
    }

    // The container gets the record marked as passed on.
    protected void ForwardToContainer(ref POINTER_INFO pointer)
    {
        if (container == null)
            return;
        pointer.forwarded = true;
        container.HandleInput(pointer);
    }

    public override void Copy(SpriteRoot s)
    {
        Copy(s, ControlCopyFlags.All);
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        UIListEntryButton source = s as UIListEntryButton;
        if (source == null)
            return;
        if ((flags & ControlCopyFlags.ClassSettings) != 0)
            list = source.list;
        if ((flags & ControlCopyFlags.Appearance) != 0)
        {
            upperLeftExtent = source.upperLeftExtent;
            lowerRightExtent = source.lowerRightExtent;
            colliderUpperLeft = source.colliderUpperLeft;
            colliderLowerRight = source.colliderLowerRight;
            colliderCenter = source.colliderCenter;
            userCollider = source.userCollider;
        }
    }

    public static new UIListEntryButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static new UIListEntryButton Create(string name, Vector3 position, Quaternion rotation)
    {
        GameObject holder = new GameObject(name);
        holder.transform.position = position;
        holder.transform.rotation = rotation;
        return (UIListEntryButton)holder.AddComponent(typeof(UIListEntryButton));
    }
}
