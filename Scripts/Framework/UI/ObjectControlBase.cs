using OxbelEngine;

// The base of the controls without a sprite of their own: their look comes from the objects they stand on and
// from transitions. Like the sprite control base they have an optional label, a trigger box (never sized to a
// sprite: the author's or an added box, grown only to cover the label), a container, input enabling and
// listeners, and pass the records they handled on to their container.
public abstract class ObjectControlBase : MonoBehaviour, IUIControlSettings, IUIObject
{
    public string text;
    public SpriteText spriteText;
    protected object attachedData;
    protected IUIGroup container;
    protected ControlInputListener inputListener;
    protected ControlChangeListener changeListener;
    public float textDepth = -0.1F;
    // The box grows to cover the label.
    public bool colliderIncludesText;
    public int textAnchor = (int)SpriteText.TEXT_ANCHOR.MIDDLE_CENTER;
    public int textAlignment = (int)SpriteText.TEXT_ALIGNMENT.CENTER;
    // The object had a collider at Awake: none is added and it is never changed.
    protected bool userCollider;
    protected bool inputEnabled = true;
    // The label settings as last applied while the scene is edited.
    protected ControlTextSnapshot mirror;

    public abstract VuTransitionTable[] Transitions { get; set; }
    public abstract VuTransitionTable TransitionsFor(int state);
    // The names of the control's states, in state order.
    public abstract string[] GetStateNames();

    public virtual string Text
    {
        get { return text; }
        set
        {
            text = value;
            if (spriteText == null && !MakeTextObject())
                return;
            spriteText.SetText(text);
            if (colliderIncludesText)
                RefitCollider();
        }
    }

    private bool MakeTextObject()
    {
        if (string.IsNullOrEmpty(text))
            return false;
        spriteText = ControlParts.MakeLabel(this, textDepth, textAnchor, textAlignment);
        return spriteText != null;
    }

    public object AttachedData
    {
        get { return attachedData; }
        set { attachedData = value; }
    }

    public virtual void Awake()
    {
        userCollider = collider != null;
    }

    // While a scene is edited (not playing), re-applies the label settings that changed since the last check.
    public virtual void EditorUpdate()
    {
        if (Application.isPlaying)
            return;
        if (mirror == null)
        {
            mirror = new ControlTextSnapshot();
            mirror.Capture(this);
        }
        mirror.Validate(this);
        if (mirror.ApplyChanges(this))
            mirror.Capture(this);
    }

    public virtual void EnsureCollider()
    {
        if (userCollider)
            return;
        gameObject.AddComponent(typeof(BoxCollider));
        RefitCollider();
    }

    // Grows the box to hold the label's corners; it never shrinks (a shorter text leaves it as it was).
    public virtual void RefitCollider()
    {
        BoxCollider box = collider as BoxCollider;
        if (userCollider || box == null)
            return;
        if (colliderIncludesText && spriteText != null)
        {
            Bounds bounds = new Bounds(box.center, box.size);
            bounds.Encapsulate(IntoLocal(spriteText.TopLeft));
            bounds.Encapsulate(IntoLocal(spriteText.BottomRight));
            box.center = bounds.center;
            box.size = bounds.size;
        }
        box.isTrigger = true;
    }

    private Vector3 IntoLocal(Vector3 textPoint)
    {
        return transform.InverseTransformPoint(spriteText.transform.TransformPoint(textPoint));
    }

    public virtual void OnInput(POINTER_INFO pointer)
    {
        if (container == null)
            return;
        pointer.forwarded = true;
        container.HandleInput(pointer);
    }

    public void HandleInput(POINTER_INFO pointer)
    {
        OnInput(pointer);
    }

    public virtual void SetInputHandler(ControlInputListener listener)
    {
        inputListener = listener;
    }

    public virtual void SetChangeHandler(ControlChangeListener listener)
    {
        changeListener = listener;
    }

    public virtual bool TakesKeyFocus()
    {
        return false;
    }

    public virtual bool IsEnabled()
    {
        return inputEnabled;
    }

    public virtual void SetEnabled(bool enabled)
    {
        inputEnabled = enabled;
    }

    public virtual IUIGroup GetContainer()
    {
        return container;
    }

    // The old container lets go of the label's object and the new one takes it in.
    public virtual void SetContainer(IUIGroup group)
    {
        if (container != null && spriteText != null)
            container.ReleaseChild(spriteText.gameObject);
        if (group != null && spriteText != null)
            group.AdoptChild(spriteText.gameObject);
        container = group;
    }

    public bool AcceptContainer(IUIGroup offered)
    {
        if (!UIPanelBase.IsNearestContainer(transform, offered))
            return false;
        SetContainer(offered);
        return true;
    }

    public virtual void SelectReceiver(Object target, IReceiverChooser chooser)
    {
    }

    public virtual int DrawStateEditorRow(int row)
    {
        return 0;
    }

    public virtual int DrawStateEditorTop(Object target, bool expanded)
    {
        return 0;
    }

    public virtual void Copy(IUIObject source)
    {
        Copy(source, ControlCopyFlags.All);
    }

    // Copies the settings the flags name from another sprite-less control; from anything else nothing.
    public virtual void Copy(IUIObject source, int flags)
    {
        ObjectControlBase other = source as ObjectControlBase;
        if (other == null)
            return;
        if ((flags & ControlCopyFlags.Transitions) != 0)
            CopyTransitions(other);
        if ((flags & ControlCopyFlags.TextObject) != 0)
            CopyText(other);
        if ((flags & ControlCopyFlags.Appearance) != 0)
            CopyCollider(other);
        if ((flags & ControlCopyFlags.Invocation) != 0)
        {
            inputListener = other.inputListener;
            changeListener = other.changeListener;
        }
        if ((flags & ControlCopyFlags.State) != 0)
        {
            SetContainer(other.container);
            if (Application.isPlaying)
                SetEnabled(other.IsEnabled());
        }
    }

    private void CopyTransitions(ObjectControlBase other)
    {
        VuTransitionTable[] copies = ControlParts.CopyTransitions(other.Transitions, Transitions);
        if (copies != null)
            Transitions = copies;
    }

    private void CopyText(ObjectControlBase other)
    {
        if (spriteText == null && other.spriteText != null)
            spriteText = ControlParts.CopyLabel(this, other.spriteText);
        Text = other.Text;
    }

    // Only between colliders of the same class.
    private void CopyCollider(ObjectControlBase other)
    {
        Collider theirs = other.collider;
        Collider mine = collider;
        if (theirs == null || mine == null || theirs.GetType() != mine.GetType())
            return;
        ControlParts.CopyShape(theirs, mine);
    }
}
