using OxbelEngine;

// The control's collider and outer extents, hiding and clipping passed on to its layers and label, and copies of
// another control's settings.
public abstract partial class SpriteControlBase
{
    // Fits the box to the sprite's quad, and with colliderIncludesText to the label as well. A collider of the
    // object's own, a hidden control and a collider that is no box are left alone.
    public virtual void RefitCollider()
    {
        BoxCollider box = collider as BoxCollider;
        if (deleted || spriteMesh == null || box == null || hidden || userCollider)
            return;
        Vector3[] vertices = spriteMesh.vertices;
        Vector3 min = vertices[1];
        Vector3 max = vertices[3];
        if (colliderIncludesText && spriteText != null)
        {
            Vector3 topLeft = IntoLocal(spriteText.transform, spriteText.TopLeft);
            Vector3 bottomRight = IntoLocal(spriteText.transform, spriteText.BottomRight);
            // A NaN fails both tests.
            if (bottomRight.x - topLeft.x > 0 && topLeft.y - bottomRight.y > 0)
            {
                min.x = Mathf.Min(min.x, topLeft.x);
                min.y = Mathf.Min(min.y, bottomRight.y);
                max.x = Mathf.Max(max.x, bottomRight.x);
                max.y = Mathf.Max(max.y, topLeft.y);
            }
        }
        Vector3 size = max - min;
        box.size = size;
        box.center = min + size * 0.5F;
        box.isTrigger = true;
    }

    public virtual void EnsureCollider()
    {
        if (userCollider)
            return;
        gameObject.AddComponent(typeof(BoxCollider));
        RefitCollider();
    }

    // The outer corners of the sprite, the label and every layer, in the control's local units.
    public virtual void MeasureExtents()
    {
        if (deleted)
            return;
        if (!started)
            Start();
        upperLeftExtent = new Vector2(rawTopLeft.x, rawTopLeft.y);
        lowerRightExtent = new Vector2(rawBottomRight.x, rawBottomRight.y);
        if (spriteText != null)
            Widen(spriteText.transform, spriteText.FullTopLeft, spriteText.FullBottomRight);
        if (allLayers == null)
            return;
        foreach (SpriteRoot[] group in allLayers)
            if (group != null)
                foreach (SpriteRoot layer in group)
                    if (layer != null)
                        Widen(layer.transform, layer.GetTopLeft(), layer.GetBottomRight());
    }

    private void Widen(Transform other, Vector3 otherTopLeft, Vector3 otherBottomRight)
    {
        Vector3 topLeft = IntoLocal(other, otherTopLeft);
        Vector3 bottomRight = IntoLocal(other, otherBottomRight);
        upperLeftExtent.x = Mathf.Min(upperLeftExtent.x, topLeft.x);
        upperLeftExtent.y = Mathf.Max(upperLeftExtent.y, topLeft.y);
        lowerRightExtent.x = Mathf.Max(lowerRightExtent.x, bottomRight.x);
        lowerRightExtent.y = Mathf.Min(lowerRightExtent.y, bottomRight.y);
    }

    // A point local to another object, in this control's local space.
    private Vector3 IntoLocal(Transform other, Vector3 point)
    {
        return transform.InverseTransformPoint(other.TransformPoint(point));
    }

    // Hiding shrinks the box to nothing, so that ray casts pass through, and showing gives the size back; a call
    // that changes nothing leaves the box alone.
    public override void Hide(bool hide)
    {
        BoxCollider box = collider as BoxCollider;
        if (box != null && hide != hidden)
        {
            if (hide)
            {
                savedColliderSize = box.size;
                box.size = Vector3.zero;
            }
            else
                box.size = savedColliderSize;
        }
        base.Hide(hide);
        ForEachLayer(delegate(SpriteRoot layer) { layer.Hide(hide); });
        if (spriteText != null)
            spriteText.SetHidden(hide);
        if (!hide)
            RefitCollider();
    }

    private delegate void LayerAction(SpriteRoot layer);

    private void ForEachLayer(LayerAction action)
    {
        if (allLayers == null)
            return;
        foreach (SpriteRoot[] group in allLayers)
            if (group != null)
                foreach (SpriteRoot layer in group)
                    if (layer != null)
                        action(layer);
    }

    public override void TruncateTop(float p)
    {
        base.TruncateTop(p);
        ForEachLayer(delegate(SpriteRoot layer) { layer.TruncateTop(p); });
    }

    public override void TruncateBottom(float p)
    {
        base.TruncateBottom(p);
        ForEachLayer(delegate(SpriteRoot layer) { layer.TruncateBottom(p); });
    }

    public override void TruncateLeft(float p)
    {
        base.TruncateLeft(p);
        ForEachLayer(delegate(SpriteRoot layer) { layer.TruncateLeft(p); });
    }

    public override void TruncateRight(float p)
    {
        base.TruncateRight(p);
        ForEachLayer(delegate(SpriteRoot layer) { layer.TruncateRight(p); });
    }

    public override void ClearTruncation()
    {
        base.ClearTruncation();
        ForEachLayer(delegate(SpriteRoot layer) { layer.ClearTruncation(); });
    }

    public override void Unclip()
    {
        base.Unclip();
        if (spriteText != null)
            spriteText.ClearClipping();
        ForEachLayer(delegate(SpriteRoot layer) { layer.Unclip(); });
        RefitCollider();
    }

    public override bool clipped
    {
        get { return base.clipped; }
        set
        {
            base.clipped = value;
            if (spriteText != null)
                spriteText.ClipEnabled = value;
            ForEachLayer(delegate(SpriteRoot layer) { layer.clipped = value; });
            RefitCollider();
        }
    }

    public override Rect3D clippingRect
    {
        get { return base.clippingRect; }
        set
        {
            base.clippingRect = value;
            if (spriteText != null)
                spriteText.ClipRect = value;
            ForEachLayer(delegate(SpriteRoot layer) { layer.clippingRect = value; });
            RefitCollider();
        }
    }

    public override void Copy(SpriteRoot s)
    {
        Copy(s, ControlCopyFlags.All);
    }

    public void Copy(IUIObject source)
    {
        Copy(source, ControlCopyFlags.All);
    }

    public void Copy(IUIObject source, int flags)
    {
        SpriteControlBase control = source as SpriteControlBase;
        if (control != null)
            Copy((SpriteRoot)control, flags);
    }

    // Copies the settings the flags name; from a sprite that is no control, only the sprite part.
    public virtual void Copy(SpriteRoot s, int flags)
    {
        SpriteControlBase source = s as SpriteControlBase;
        if ((flags & ControlCopyFlags.Appearance) != 0 || source == null)
        {
            if (Application.isPlaying && s.started)
                base.Copy(s);
            else
                CopyDeep(s);
            if (source == null)
            {
                if (autoResize || pixelPerfect)
                    CalcSize();
                else
                    SetSize(s.width, s.height);
                ApplyUVOffset();
                return;
            }
        }
        if ((flags & ControlCopyFlags.Transitions) != 0)
            CopyTransitions(source);
        if ((flags & ControlCopyFlags.TextObject) != 0)
            CopyTextObject(source);
        if ((flags & ControlCopyFlags.AttachedData) != 0)
            attachedData = source.attachedData;
        if ((flags & ControlCopyFlags.Appearance) != 0)
            CopyCollider(source);
        if ((flags & ControlCopyFlags.Invocation) != 0)
        {
            inputListener = source.inputListener;
            changeListener = source.changeListener;
        }
        if ((flags & (ControlCopyFlags.State | ControlCopyFlags.Appearance)) != 0)
            CopyState(source);
    }

    private void CopyTransitions(SpriteControlBase source)
    {
        VuTransitionTable[] copies = ControlParts.CopyTransitions(source.Transitions, Transitions);
        if (copies != null)
            Transitions = copies;
    }

    private void CopyTextObject(SpriteControlBase source)
    {
        if (spriteText == null && source.spriteText != null)
            spriteText = ControlParts.CopyLabel(this, source.spriteText);
        if (spriteText != null && source.spriteText != null)
            spriteText.Copy(source.spriteText);
    }

    // The source's collider shape, when this control has none or one of the same class; without one on the
    // source a box the size of its quad.
    private void CopyCollider(SpriteControlBase source)
    {
        Collider theirs = source.collider;
        Collider mine = collider;
        if (theirs != null)
        {
            if (mine == null)
                mine = (Collider)gameObject.AddComponent(theirs.GetType());
            else if (mine.GetType() != theirs.GetType())
                return;
            ControlParts.CopyShape(theirs, mine);
            return;
        }
        if (!Application.isPlaying)
            return;
        Vector3 center = source.GetQuadCenter();
        if (mine == null && source.width > 0 && source.height > 0)
        {
            BoxCollider added = (BoxCollider)gameObject.AddComponent(typeof(BoxCollider));
            added.size = new Vector3(source.width, source.height, 0.001F);
            added.center = center;
            added.isTrigger = true;
        }
        else if (mine is BoxCollider)
        {
            ((BoxCollider)mine).size = new Vector3(source.width, source.height, 0.001F);
            ((BoxCollider)mine).center = center;
        }
        else if (mine is SphereCollider)
        {
            ((SphereCollider)mine).radius = Mathf.Max(source.width, source.height);
            ((SphereCollider)mine).center = center;
        }
    }

    // Container, enabling, visibility and the shown state.
    private void CopyState(SpriteControlBase source)
    {
        SetContainer(source.container);
        if (Application.isPlaying)
        {
            SetEnabled(source.IsEnabled());
            Hide(source.IsHidden());
        }
        if (playing == null)
            SetState(0);
        else if (playing.index == -1)
            Play(playing, 0);
        else
            SetState(playing.index);
    }
}
