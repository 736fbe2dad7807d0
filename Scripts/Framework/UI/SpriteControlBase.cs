using OxbelEngine;

// The base of the controls drawn by a sprite of their own (buttons and the like): an animated sprite with one
// animation per visual state, an optional text label made on the first non-empty text, groups of further sprites
// (layers) that follow it through hiding, clipping and container changes, and a trigger box fitted to the sprite
// that the UI input manager's ray casts hit. It handles no pointer event itself: each control acts on the record
// in its OnInput and ends with this base's, which passes the record on to the container.
// Collider, extents, hiding, clipping and settings copies: SpriteControlLayout.cs.
public abstract partial class SpriteControlBase : AnimatedSpriteBase, IUIControlSettings, IUIObject
{
    // A state label with this text leaves the control's text as it is.
    public const string kKeepTextMarker = "[keep]";

    public string text;
    public SpriteText spriteText;
    protected object attachedData;
    // Groups of sprites that follow the control; a null group is skipped.
    protected SpriteRoot[][] allLayers;
    protected IUIGroup container;
    protected ControlInputListener inputListener;
    protected ControlChangeListener changeListener;
    protected bool cameraWasUnset;
    // Depth offset of the label, in the control's local units.
    public float textDepth = -0.1F;
    // The collider grows to cover the laid-out label.
    public bool colliderIncludesText;
    public int textAnchor = (int)SpriteText.TEXT_ANCHOR.MIDDLE_CENTER;
    public int textAlignment = (int)SpriteText.TEXT_ALIGNMENT.CENTER;
    // The object had a collider of its own at Awake: it is never resized and none is added.
    protected bool userCollider;
    protected Vector3 savedColliderSize;
    protected Vector2 upperLeftExtent;
    protected Vector2 lowerRightExtent;
    protected bool inputEnabled = true;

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

    // The label object, made for the first non-empty text.
    private bool MakeTextObject()
    {
        if (string.IsNullOrEmpty(text))
            return false;
        spriteText = ControlParts.MakeLabel(this, textDepth, textAnchor, textAlignment);
        if (spriteText == null)
            return false;
        spriteText.persistent = persistent;
        spriteText.UseCamera(viewCamera);
        if (Application.isPlaying)
            spriteText.KeepAcrossLevels(persistent);
        return true;
    }

    public object AttachedData
    {
        get { return attachedData; }
        set { attachedData = value; }
    }

    public Vector2 UpperLeftExtent
    {
        get { return upperLeftExtent; }
    }

    public Vector2 LowerRightExtent
    {
        get { return lowerRightExtent; }
    }

    public abstract VuTransitionTable[] Transitions { get; set; }

    public virtual VuTransitionTable TransitionsFor(int state)
    {
        return null;
    }

    public virtual void SetStateLabel(int state, string label)
    {
    }

    public virtual string GetStateLabel(int state)
    {
        return null;
    }

    // Shows the state's label, unless it is the keep-text marker, or empty with no label object to clear.
    public void ShowStateLabel(int state)
    {
        string label = GetStateLabel(state);
        if (label == kKeepTextMarker || (string.IsNullOrEmpty(label) && spriteText == null))
            return;
        Text = label;
    }

    public virtual ControlStateInfo GetStateInfo(int state)
    {
        ControlStateInfo info = new ControlStateInfo();
        SpriteAnimationDef[] definitions = AnimationDefs;
        if (definitions != null && state >= 0 && state < definitions.Length)
            info.animation = definitions[state];
        info.transitions = TransitionsFor(state);
        info.label = GetStateLabel(state);
        return info;
    }

    // The names of the state animations, in state order.
    public virtual string[] GetStateNames()
    {
        SpriteAnimationDef[] definitions = AnimationDefs ?? new SpriteAnimationDef[0];
        string[] names = new string[definitions.Length];
        for (int i = 0; i < names.Length; ++i)
            names[i] = definitions[i] != null ? definitions[i].name : null;
        return names;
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

    public override void Awake()
    {
        base.Awake();
        userCollider = collider != null;
        RefreshMeshObject();
    }

    protected override SpriteRootMirror MakeMirror()
    {
        return new SpriteControlMirror();
    }

    public override void RefreshMeshObject()
    {
        cameraWasUnset = viewCamera == null;
        base.RefreshMeshObject();
    }

    // A control without a camera takes the UI input manager's first camera.
    public override void Start()
    {
        base.Start();
        UIInputManager manager = UIInputManager.Exists ? UIInputManager.instance : null;
        if (cameraWasUnset && manager != null && manager.pointerCameras != null && manager.pointerCameras.Length > 0)
            SetCamera(manager.pointerCameras[0].camera);
        if (spriteText != null)
            spriteText.KeepAcrossLevels(persistent);
    }

    public override void SetCamera(Camera c)
    {
        base.SetCamera(c);
        if (pixelPerfect)
            RefitCollider();
    }

    // A hidden batched sprite hides its quad again, so that the batch drops it.
    public override void OnEnable()
    {
        base.OnEnable();
        if (managed && spriteMesh != null && hidden)
            spriteMesh.Hide(true);
    }

    // The kit animations running on the control stop where they are.
    public override void OnDisable()
    {
        base.OnDisable();
        if (Application.isPlaying && VuAnimationPump.IsCreated)
            VuAnimationPump.SharedPump.StopAllOf(gameObject, false);
    }

    // The record goes on to the container, marked as passed on.
    public virtual void OnInput(ref POINTER_INFO pointer)
    {
        if (container == null)
            return;
        pointer.forwarded = true;
        container.HandleInput(pointer);
    }

    public void HandleInput(POINTER_INFO pointer)
    {
        OnInput(ref pointer);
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

    // The old container lets go of the layers' and the label's objects and the new one takes them in; the
    // control's own object is the container's to know (it offered itself).
    public virtual void SetContainer(IUIGroup group)
    {
        if (container != null)
            ForEachShownObject(container.ReleaseChild);
        if (group != null)
            ForEachShownObject(group.AdoptChild);
        container = group;
    }

    private delegate void ObjectAction(GameObject shown);

    private void ForEachShownObject(ObjectAction action)
    {
        if (allLayers != null)
            foreach (SpriteRoot[] group in allLayers)
                if (group != null)
                    foreach (SpriteRoot layer in group)
                        if (layer != null)
                            action(layer.gameObject);
        if (spriteText != null)
            action(spriteText.gameObject);
    }

    public bool AcceptContainer(IUIGroup offered)
    {
        if (!UIPanelBase.IsNearestContainer(transform, offered))
            return false;
        SetContainer(offered);
        return true;
    }

    // A child object for a part the control makes at start (a knob, an empty bar), placed at the control's origin
    // or the given local point, on the control's layer.
    protected GameObject MakePartObject(string suffix, Vector3 localPosition)
    {
        GameObject part = new GameObject(name + suffix);
        part.transform.parent = transform;
        part.transform.localPosition = localPosition;
        part.transform.localRotation = Quaternion.identity;
        part.transform.localScale = Vector3.one;
        part.layer = gameObject.layer;
        return part;
    }

    // A part is drawn with the control's material, or batched with it on that draw layer when it is batched.
    protected void ShareDrawing(SpriteRoot part, int partDrawLayer, string partName)
    {
        if (!managed)
        {
            StandaloneSpriteMesh own = spriteMesh as StandaloneSpriteMesh;
            StandaloneSpriteMesh theirs = part.spriteMesh as StandaloneSpriteMesh;
            if (own != null && theirs != null)
                theirs.material = own.material;
            return;
        }
        if (batchManager == null)
        {
            Debug.LogError("Control \"" + name + "\" is batched but names no batch manager; its " + partName +
                           " is drawn unbatched.");
            return;
        }
        part.managed = true;
        batchManager.AddSprite(part);
        part.drawLayer = partDrawLayer;
    }

    // Per layer, the index of its animation of that name (played), -1 when it has none; empty slots are reported.
    protected int[] PlayLayerStates(SpriteRoot[] group, string stateName)
    {
        int[] states = new int[group.Length];
        for (int i = 0; i < group.Length; ++i)
        {
            states[i] = -1;
            if (group[i] == null)
            {
                Debug.LogError("Control \"" + name + "\" has an empty layer slot " + i + "; it is skipped.");
                continue;
            }
            states[i] = group[i].GetStateIndex(stateName);
            if (states[i] != -1)
                group[i].SetState(states[i]);
        }
        return states;
    }
}
