using System.Collections.Generic;
using OxbelEngine;

// A list item that groups sprites, texts and controls under one object (a picture, two texts and a small button,
// say), so that the list lays it out, clips and scrolls it as one. It is the container of the controls inside it
// and passes drags on to the list; it has no states, transitions or receiver of its own.
public class UIListEntryGroup : ObjectControlBase, IScrollListItem, IUIGroup
{
    // The sprites and texts under the item that it clips, hides and measures.
    protected List<SpriteRoot> sprites = new List<SpriteRoot>();
    protected List<SpriteText> texts = new List<SpriteText>();
    protected UIScrollingList list;
    protected bool childrenCollected;
    protected Vector2 upperLeftExtent;
    protected Vector2 lowerRightExtent;
    // The clipping rectangle last set on the item.
    protected Rect3D clipRect;
    protected bool isClipped;
    protected int index;
    protected bool selected;

    public override VuTransitionTable[] Transitions
    {
        get { return null; }
        set { }
    }

    public override VuTransitionTable TransitionsFor(int state)
    {
        return null;
    }

    public override string[] GetStateNames()
    {
        return null;
    }

    public bool IsContainer
    {
        get { return true; }
    }

    public Vector2 UpperLeftExtent
    {
        get { return upperLeftExtent; }
    }

    public Vector2 LowerRightExtent
    {
        get { return lowerRightExtent; }
    }

    public bool managed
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

    // Stored only: a group shows no selection.
    public bool Selected
    {
        get { return selected; }
        set { selected = value; }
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

    public virtual void Start()
    {
        if (childrenCollected)
            return;
        childrenCollected = true;
        CollectChildren();
    }

    // The sprites (controls only when they take the item as their container) and the free texts below the item.
    public void CollectChildren()
    {
        bool onInputLayer = UIInputManager.Exists && gameObject.layer == UIInputManager.instance.gameObject.layer;
        sprites.Clear();
        foreach (Component found in GetComponentsInChildren(typeof(SpriteRoot), true))
        {
            if (onInputLayer)
                UIPanelBase.SetLayerRecursively(found.gameObject, gameObject.layer);
            SpriteControlBase control = found as SpriteControlBase;
            if (control == null || control.AcceptContainer(this))
                sprites.Add((SpriteRoot)found);
        }
        texts.Clear();
        foreach (Component found in GetComponentsInChildren(typeof(SpriteText), true))
        {
            SpriteText text = (SpriteText)found;
            if (text.Parent != null)
                continue;
            if (onInputLayer)
                UIPanelBase.SetLayerRecursively(found.gameObject, gameObject.layer);
            texts.Add(text);
        }
    }

    public void AdoptChild(GameObject child)
    {
        SpriteRoot sprite = (SpriteRoot)child.GetComponent(typeof(SpriteRoot));
        if (sprite != null)
        {
            SpriteControlBase control = sprite as SpriteControlBase;
            if (control != null && !ReferenceEquals(control.GetContainer(), this))
                control.SetContainer(this);
            sprites.Add(sprite);
            return;
        }
        SpriteText text = (SpriteText)child.GetComponent(typeof(SpriteText));
        if (text != null)
            texts.Add(text);
    }

    public void ReleaseChild(GameObject child)
    {
        SpriteRoot sprite = (SpriteRoot)child.GetComponent(typeof(SpriteRoot));
        if (sprite != null)
        {
            sprites.Remove(sprite);
            SpriteControlBase control = sprite as SpriteControlBase;
            if (control != null && ReferenceEquals(control.GetContainer(), this))
                control.SetContainer(null);
            return;
        }
        SpriteText text = (SpriteText)child.GetComponent(typeof(SpriteText));
        if (text != null)
            texts.Remove(text);
    }

    // Adopts the object and puts it under the item.
    public void AdoptAndParentChild(GameObject child)
    {
        AdoptChild(child);
        child.transform.parent = transform;
    }

    public SpriteRoot FindSpriteByName(string spriteName)
    {
        foreach (SpriteRoot sprite in sprites)
            if (sprite.gameObject.name == spriteName)
                return sprite;
        return null;
    }

    public SpriteText FindTextByName(string textName)
    {
        foreach (SpriteText text in texts)
            if (text.gameObject.name == textName)
                return text;
        return null;
    }

    // The box around the item's origin, its label, its texts and its sprites (controls with their own outer
    // edges), in the item's local space.
    public void MeasureExtents()
    {
        Start();
        upperLeftExtent = Vector2.zero;
        lowerRightExtent = Vector2.zero;
        if (spriteText != null)
            Widen(spriteText.transform, spriteText.TopLeft, spriteText.BottomRight);
        foreach (SpriteText text in texts)
            Widen(text.transform, text.TopLeft, text.BottomRight);
        foreach (SpriteRoot sprite in sprites)
        {
            SpriteControlBase control = sprite as SpriteControlBase;
            if (control == null)
            {
                Widen(sprite.transform, sprite.GetTopLeft(), sprite.GetBottomRight());
                continue;
            }
            control.MeasureExtents();
            Vector2 topLeft = control.UpperLeftExtent, bottomRight = control.LowerRightExtent;
            Widen(control.transform, new Vector3(topLeft.x, topLeft.y, 0), new Vector3(bottomRight.x, bottomRight.y, 0));
        }
    }

    private void Widen(Transform other, Vector3 otherTopLeft, Vector3 otherBottomRight)
    {
        Vector3 topLeft = transform.InverseTransformPoint(other.TransformPoint(otherTopLeft));
        Vector3 bottomRight = transform.InverseTransformPoint(other.TransformPoint(otherBottomRight));
        upperLeftExtent.x = Mathf.Min(upperLeftExtent.x, topLeft.x);
        upperLeftExtent.y = Mathf.Max(upperLeftExtent.y, topLeft.y);
        lowerRightExtent.x = Mathf.Max(lowerRightExtent.x, bottomRight.x);
        lowerRightExtent.y = Mathf.Min(lowerRightExtent.y, bottomRight.y);
    }

    public void Hide(bool hide)
    {
        foreach (SpriteRoot sprite in sprites)
            sprite.Hide(hide);
        foreach (SpriteText text in texts)
            text.SetHidden(hide);
        if (spriteText != null)
            spriteText.SetHidden(hide);
    }

    public Rect3D clippingRect
    {
        get { return clipRect; }
        set
        {
            isClipped = true;
            clipRect = value;
            ApplyClipping();
        }
    }

    private void ApplyClipping()
    {
        foreach (SpriteRoot sprite in sprites)
            sprite.clippingRect = clipRect;
        foreach (SpriteText text in texts)
            text.ClipRect = clipRect;
        if (spriteText != null)
            spriteText.ClipRect = clipRect;
    }

    public bool clipped
    {
        get { return isClipped; }
        set
        {
            if (value && !isClipped)
                ApplyClipping();
            else if (!value && isClipped)
                Unclip();
            isClipped = value;
        }
    }

    public void Unclip()
    {
        isClipped = false;
        foreach (SpriteRoot sprite in sprites)
            sprite.Unclip();
        foreach (SpriteText text in texts)
            text.ClearClipping();
        if (spriteText != null)
            spriteText.ClearClipping();
    }

    // The item has no box of its own to fit: the controls inside it refit theirs.
    public override void RefitCollider()
    {
        foreach (SpriteRoot sprite in sprites)
        {
            SpriteControlBase control = sprite as SpriteControlBase;
            if (control != null)
                control.RefitCollider();
        }
    }

    // Drags on the item, and those its controls pass up, scroll the list; a tap selects and fires nothing.
    public override void OnInput(POINTER_INFO pointer)
    {
        if (!inputEnabled)
        {
            if (list != null)
                ScrollOnly(pointer);
            base.OnInput(pointer);
            return;
        }
        if (list != null && (pointer.pressPosition - pointer.position).sqrMagnitude >
                                 list.dragThreshold * list.dragThreshold)
        {
            pointer.tapCandidate = false;
            if (pointer.eventKind == POINTER_EVENT.TAP)
                pointer.eventKind = POINTER_EVENT.RELEASE;
        }
        if (inputListener != null)
            inputListener(ref pointer);
        if (list != null)
        {
            POINTER_EVENT kind = pointer.eventKind;
            if ((kind == POINTER_EVENT.NONE && pointer.isDown) || (kind == POINTER_EVENT.DRAG && !pointer.tapCandidate))
                list.DragScroll(pointer);
            else if (kind == POINTER_EVENT.RELEASE || kind == POINTER_EVENT.TAP || kind == POINTER_EVENT.RELEASE_OUTSIDE)
                list.DragEnded();
        }
        base.OnInput(pointer);
    }

    private void ScrollOnly(POINTER_INFO pointer)
    {
        POINTER_EVENT kind = pointer.eventKind;
        if (kind == POINTER_EVENT.NONE || kind == POINTER_EVENT.DRAG)
            list.DragScroll(pointer);
        else if (kind == POINTER_EVENT.RELEASE || kind == POINTER_EVENT.TAP || kind == POINTER_EVENT.RELEASE_OUTSIDE)
            list.DragEnded();
    }

    // Releases the meshes of the sprites and texts under the item.
    public void OnDestroy()
    {
        foreach (SpriteRoot sprite in sprites)
            if (sprite != null)
                sprite.OnDestroy();
        foreach (SpriteText text in texts)
            if (text != null)
                text.ReleaseMesh();
    }
}
