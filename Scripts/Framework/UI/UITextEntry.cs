using OxbelEngine;

// A text field: a sprite with a label on it and a caret sprite. Pressed, it takes the keyboard focus and the UI
// input manager opens the on-screen keyboard for it and feeds it the typed text: the field keeps at most maxLength
// characters, ends editing on a line break unless it is multi-line, may show its text masked, plays a sound for
// accepted and for rejected input, and on commit calls the receiver script by name and its commit listener.
// Caret, scrolling and clipping: UITextEntryCaret.cs.
public partial class UITextEntry : SpriteControlBase, IKeyFocusable
{
    public const string kFieldAnimationName = "Field";
    public const string kCaretAnimationName = "Caret";
    public const string kCaretTransitionName = "Caret Flash";
    private const string kCaretSuffix = " Caret";
    // Set and cleared at start to make the label object.
    private const string kPlaceholder = "Text";

    // 0: the field's sprite; 1: what the caret plays.
    public SpriteAnimationDef[] stateAnimations = {new SpriteAnimationDef(kFieldAnimationName),
                                                   new SpriteAnimationDef(kCaretAnimationName)};
    // Entry 1, transition 0 restarts whenever the caret is placed; entry 0 is not used.
    public VuTransitionTable[] transitions = {
        new VuTransitionTable(), new VuTransitionTable(new VuTransition[] {new VuTransition(kCaretTransitionName)})};
    // Shown in place of every character while password is set.
    public string maskCharacter = SpriteText.kDefaultMask;
    public MonoBehaviour receiverScript;
    public string receiverMethod;
    protected KeyFocusCommitListener commitListener;
    public AudioSource typingSound;
    // Played when input is cut at maxLength.
    public AudioSource rejectSound;
    protected AtlasSprite caret;
    // Inset of the text area from the sprite's edges: x left and right, y top and bottom.
    public Vector2 margins;
    // The text area in world space: the label and the caret clip to it.
    protected Rect3D clippingArea;
    protected Vector2 textAreaTopLeft;
    protected Vector2 textAreaBottomRight;
    // 0 or less: no limit.
    public int maxLength;
    // The text wraps at the area's width and scrolls by lines; line breaks stay in it.
    public bool multiline;
    public bool password;
    // The caret's size when the field is not pixel-perfect.
    public Vector2 caretSize;
    public SpriteRoot.SpriteAnchor caretAnchor = SpriteRoot.SpriteAnchor.BottomLeft;
    // Slightly in front of the field.
    public Vector3 caretOffset = new Vector3(0, 0, -0.1F);
    // Handed to the keyboard the field asks for.
    public int keyboardType;
    public bool autoCorrect;
    public bool secure;
    public bool alert;
    // Caret position as an index into the text.
    protected int insertionPoint;
    protected Vector3 lastPosition;
    protected Quaternion lastRotation;
    protected Vector3 lastScale;
    protected bool hasFocus;
    // The label's local position at start: horizontal scrolling never moves it further right.
    protected Vector3 textOrigin;

    public override SpriteAnimationDef[] AnimationDefs
    {
        get { return stateAnimations; }
        set { stateAnimations = value; }
    }

    public override VuTransitionTable[] Transitions
    {
        get { return transitions; }
        set { transitions = value; }
    }

    public override VuTransitionTable TransitionsFor(int state)
    {
        return state >= 0 && state < transitions.Length ? transitions[state] : null;
    }

    public string Content
    {
        get { return Text; }
    }

    public int InsertionPoint
    {
        get { return insertionPoint; }
    }

    public bool HasFocus
    {
        get { return hasFocus; }
    }

    // The caret or the label is missing.
    public bool IsMissingParts()
    {
        return caret == null || spriteText == null;
    }

    public override void Awake()
    {
        base.Awake();
        textAnchor = (int)SpriteText.TEXT_ANCHOR.UPPER_LEFT;
        textAlignment = (int)SpriteText.TEXT_ALIGNMENT.LEFT;
    }

    // A new label is put at the text area's top-left corner and shows characters as they are; the clipping area
    // follows the field only when it moved.
    public override string Text
    {
        get { return text; }
        set
        {
            bool hadLabel = spriteText != null;
            base.Text = value;
            if (!hadLabel && spriteText != null)
            {
                spriteText.transform.localPosition = new Vector3(-width * 0.5F + margins.x, height * 0.5F - margins.y, 0);
                spriteText.dropMissingGlyphs = true;
                spriteText.useColorTags = false;
                spriteText.SetText(text);
            }
            if (transform.position == lastPosition && transform.rotation == lastRotation &&
                transform.lossyScale == lastScale)
                return;
            RecordTransform();
            UpdateClippingArea();
        }
    }

    private void RecordTransform()
    {
        lastPosition = transform.position;
        lastRotation = transform.rotation;
        lastScale = transform.lossyScale;
    }

    public override void SelectReceiver(Object target, IReceiverChooser chooser)
    {
        receiverScript = chooser.ChooseReceiver(receiverScript, ref receiverMethod);
    }

    // The field's own frame: the first frame of its first animation.
    public override void InitUVs()
    {
        SpriteAnimationDef field = stateAnimations != null && stateAnimations.Length > 0 ? stateAnimations[0] : null;
        if (field != null && field.layouts != null && field.layouts.Length > 0)
            frameInfo.Copy(field.layouts[0]);
        uvRect = frameInfo.uvs;
    }

    public override void Start()
    {
        base.Start();
        if (spriteText == null)
        {
            Text = kPlaceholder;
            Text = "";
        }
        if (spriteText != null)
        {
            spriteText.password = password;
            spriteText.maskChar = maskCharacter;
            textOrigin = spriteText.transform.localPosition;
            SetMargins(margins);
        }
        insertionPoint = Text != null ? Text.Length : 0;
        if (Application.isPlaying)
        {
            if (collider == null)
                EnsureCollider();
            MakeCaret();
        }
        RecordTransform();
        UpdateClippingArea();
        if (managed && hidden)
            Hide(true);
    }

    // The caret: a sprite on a child object, drawn like the field (in its batch one layer above it), hidden
    // until the field takes the focus.
    private void MakeCaret()
    {
        GameObject holder = new GameObject(name + kCaretSuffix);
        holder.transform.parent = transform;
        holder.transform.localPosition = Vector3.zero;
        holder.transform.localRotation = Quaternion.identity;
        holder.transform.localScale = Vector3.one;
        holder.layer = gameObject.layer;
        caret = (AtlasSprite)holder.AddComponent(typeof(AtlasSprite));
        caret.SetPlane(plane);
        caret.SetOffset(caretOffset);
        caret.SetAnchor(caretAnchor);
        caret.persistent = persistent;
        if (managed)
        {
            if (batchManager != null)
            {
                caret.managed = true;
                batchManager.AddSprite(caret);
                caret.SetDrawLayer(drawLayer + 1);
            }
            else
                Debug.LogError("Sprite \"" + name + "\" is batched but has no SpriteBatchManager; its caret is drawn on its own.");
        }
        else if (caret.spriteMesh != null && caret.renderer != null && renderer != null)
            caret.renderer.sharedMaterial = renderer.sharedMaterial;
        caret.autoResize = autoResize;
        if (pixelPerfect)
            caret.pixelPerfect = true;
        else
            caret.SetSize(caretSize.x, caretSize.y);
        SpriteAnimationDef look = stateAnimations.Length > 1 ? stateAnimations[1] : null;
        if (look != null && look.layouts != null && look.layouts.Length > 0)
        {
            SpriteFrameAnimation blink = new SpriteFrameAnimation();
            blink.Copy(look, 0);
            caret.Play(blink, 0);
        }
        caret.SetCamera(viewCamera);
        caret.Hide(true);
        VuTransition flash = CaretTransition;
        if (flash != null)
            flash.PrimarySubject = holder;
        PlaceCaret();
        if (container != null)
            container.AdoptChild(holder);
    }

    public override void Hide(bool hide)
    {
        base.Hide(hide);
        if (caret != null)
            caret.Hide(hide || !hasFocus);
    }

    public override bool clipped
    {
        get { return base.clipped; }
        set
        {
            base.clipped = value;
            UpdateClippingArea();
        }
    }

    public override Rect3D clippingRect
    {
        get { return base.clippingRect; }
        set
        {
            base.clippingRect = value;
            UpdateClippingArea();
        }
    }

    public override void Unclip()
    {
        base.Unclip();
        UpdateClippingArea();
    }

    // A pressed field takes the focus while it takes input.
    public override bool TakesKeyFocus()
    {
        hasFocus = inputEnabled;
        return hasFocus;
    }

    public override void OnInput(ref POINTER_INFO pointer)
    {
        if (inputEnabled && !hidden && inputListener != null)
            inputListener(ref pointer);
        base.OnInput(ref pointer);
    }

    public override void SetContainer(IUIGroup group)
    {
        if (!ReferenceEquals(group, container) && caret != null)
        {
            if (container != null)
                container.ReleaseChild(caret.gameObject);
            if (group != null)
                group.AdoptChild(caret.gameObject);
        }
        base.SetContainer(group);
    }

    public void FocusLost()
    {
        hasFocus = false;
        HideCaret();
    }

    // The keyboard is always asked for in single-line style: line breaks end editing or are kept by the field.
    public string OpenTextInput(ref KEYBOARD_INFO info)
    {
        info.insertionPoint = insertionPoint;
        info.keyboardType = keyboardType;
        info.autoCorrect = autoCorrect;
        info.multiline = false;
        info.secure = secure;
        info.alert = alert;
        ShowCaret();
        return text;
    }

    // The whole text as the keyboard holds it. A single-line field ends editing at the first line break (the
    // first line feed and the first carriage return are dropped) and commits; a text past maxLength is cut,
    // rejected with a sound and reported to no listener. Answers the text as stored.
    public string ReceiveTextInput(string typed, ref int insertion)
    {
        typed = typed ?? "";
        bool lineBreak = false;
        if (!multiline)
        {
            lineBreak = DropFirst(ref typed, '\n') | DropFirst(ref typed, '\r');
            if (lineBreak && UIInputManager.Exists)
                UIInputManager.instance.SetFocus(null);
        }
        if (maxLength > 0 && typed.Length > maxLength)
        {
            Text = typed.Substring(0, maxLength);
            insertionPoint = Mathf.Clamp(insertion, 0, maxLength);
            PlayOnce(rejectSound);
        }
        else
        {
            Text = typed;
            insertionPoint = insertion;
            PlayOnce(typingSound);
            if (changeListener != null)
                changeListener(this);
        }
        if (caret != null)
        {
            if (caret.IsHidden() && hasFocus)
                caret.Hide(false);
            PlaceCaret();
        }
        bool focusGone = UIInputManager.Exists ? UIInputManager.instance.FocusedControl == null : lineBreak;
        if (focusGone)
            Commit();
        return text;
    }

    // Plays the source's clip once over whatever it plays; nothing without a source.
    protected virtual void PlayOnce(AudioSource sound)
    {
        if (sound != null)
            sound.PlayOneShot(sound.clip);
    }

    // Removes the first occurrence of the character; whether there was one.
    private static bool DropFirst(ref string value, char dropped)
    {
        int at = value.IndexOf(dropped);
        if (at < 0)
            return false;
        value = value.Remove(at, 1);
        return true;
    }

    public void Commit()
    {
        if (receiverScript != null && !string.IsNullOrEmpty(receiverMethod))
            receiverScript.Invoke(receiverMethod, 0);
        if (commitListener != null)
            commitListener(this);
    }

    public void SetCommitListener(KeyFocusCommitListener listener)
    {
        commitListener = listener;
    }

    public override void Copy(SpriteRoot s)
    {
        Copy(s, ControlCopyFlags.All);
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        UITextEntry source = s as UITextEntry;
        if (source == null)
            return;
        if ((flags & ControlCopyFlags.ClassSettings) != 0)
        {
            maxLength = source.maxLength;
            keyboardType = source.keyboardType;
            autoCorrect = source.autoCorrect;
            secure = source.secure;
            alert = source.alert;
            typingSound = source.typingSound;
            rejectSound = source.rejectSound;
        }
        if ((flags & ControlCopyFlags.Appearance) != 0 && caret != null && source.caret != null)
            caret.Copy(source.caret);
        if ((flags & ControlCopyFlags.State) != 0)
        {
            insertionPoint = source.insertionPoint;
            Text = source.Text;
        }
    }

    protected override SpriteRootMirror MakeMirror()
    {
        return new UITextEntryMirror();
    }

    // The text area's outline, for the editing tools.
    public override void EditorDraw()
    {
        base.EditorDraw();
        Vector3 scale = transform.lossyScale;
        Vector3 right = transform.TransformDirection(Vector3.right * clippingArea.width * 0.5F * scale.x);
        Vector3 up = transform.TransformDirection(Vector3.up * clippingArea.height * 0.5F * scale.y);
        Vector3 at = transform.position;
        Gizmos.color = new Color(1, 0, 0.5F, 1);
        Gizmos.DrawLine(at - right + up, at + right + up);
        Gizmos.DrawLine(at + right + up, at + right - up);
        Gizmos.DrawLine(at + right - up, at - right - up);
        Gizmos.DrawLine(at - right - up, at - right + up);
    }

    public static UITextEntry Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UITextEntry Create(string name, Vector3 position, Quaternion rotation)
    {
        GameObject holder = new GameObject(name);
        holder.transform.position = position;
        holder.transform.rotation = rotation;
        return (UITextEntry)holder.AddComponent(typeof(UITextEntry));
    }
}
