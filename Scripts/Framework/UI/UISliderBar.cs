using OxbelEngine;

// A horizontal bar with a draggable knob showing a value from 0 to 1: its own sprite draws the filled part left
// of the knob, a child sprite (the empty bar) the rest, and a child SliderKnob is what the player drags. A drag
// tells the receiver (by name) and the change listener; setting the value from code tells neither.
// Knob and empty bar are made at Start.
public class UISliderBar : SpriteControlBase
{
    public static readonly string[] kStateNames = {"Filled", "Empty", "Knob Normal", "Knob Over", "Knob Active"};
    public const string kKnobSuffix = " - Knob";
    public const string kEmptyBarSuffix = " - Empty Bar";

    public MonoBehaviour receiverScript;
    public string receiverMethod;
    protected AtlasSprite emptyBar;
    protected SliderKnob knob;
    public SpriteAnimationDef[] stateAnimations = {
        new SpriteAnimationDef(kStateNames[0]), new SpriteAnimationDef(kStateNames[1]),
        new SpriteAnimationDef(kStateNames[2]), new SpriteAnimationDef(kStateNames[3]),
        new SpriteAnimationDef(kStateNames[4])};
    // Entries 2 to 4 become the knob's transitions into normal, over and active; the bar plays none itself.
    public VuTransitionTable[] transitions = {
        new VuTransitionTable(), new VuTransitionTable(),
        UIButton.Table(UIButton.BUTTON_STATE.HOVER, UIButton.BUTTON_STATE.PRESSED, UIButton.BUTTON_STATE.DISABLED),
        UIButton.Table(UIButton.BUTTON_STATE.NORMAL, UIButton.BUTTON_STATE.PRESSED),
        UIButton.Table(UIButton.BUTTON_STATE.NORMAL, UIButton.BUTTON_STATE.HOVER)};
    public SpriteRoot[] filledLayers = new SpriteRoot[0];
    public SpriteRoot[] emptyLayers = new SpriteRoot[0];
    public SpriteRoot[] knobLayers = new SpriteRoot[0];
    protected int[] filledLayerStates = new int[0];
    protected int[] emptyLayerStates = new int[0];
    protected float value;
    public float defaultValue;
    // Local units between each end of the bar and the knob's end positions.
    public float knobInset;
    public float knobDepth = 0.1F;
    // The knob's size unless it is pixel-perfect.
    public Vector2 knobSize = Vector2.zero;
    public Vector2 knobColliderScale = new Vector2(1, 1);
    protected float insetFraction;
    protected float usableFraction;

    public float Value
    {
        get { return value; }
        set
        {
            this.value = Mathf.Clamp01(value);
            ApplyValue();
        }
    }

    public SliderKnob Knob
    {
        get { return knob; }
    }

    public AtlasSprite EmptyBar
    {
        get { return emptyBar; }
    }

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

    // Called by the knob while it is dragged, with its place along the track from 0 to 1.
    public void KnobMoved(SliderKnob movedKnob, float v)
    {
        value = v;
        SetFill(insetFraction + v * usableFraction);
        if (receiverScript != null)
            receiverScript.Invoke(receiverMethod, 0);
        if (changeListener != null)
            changeListener(this);
    }

    public void ApplyValue()
    {
        if (knob == null)
            return;
        SetFill(insetFraction + value * usableFraction);
        knob.SetValue(value);
    }

    // The filled part keeps the left fraction f and the empty bar the rest, so they meet under the knob's centre.
    public void SetFill(float f)
    {
        base.TruncateRight(f);
        if (emptyBar != null)
            emptyBar.TruncateLeft(1 - f);
        for (int i = 0; i < filledLayers.Length && i < filledLayerStates.Length; ++i)
            if (filledLayers[i] != null && filledLayerStates[i] != -1)
                filledLayers[i].TruncateRight(f);
        for (int i = 0; i < emptyLayers.Length && i < emptyLayerStates.Length; ++i)
            if (emptyLayers[i] != null && emptyLayerStates[i] != -1)
                emptyLayers[i].TruncateLeft(1 - f);
    }

    public override void Hide(bool hide)
    {
        base.Hide(hide);
        if (emptyBar != null)
            emptyBar.Hide(hide);
        if (knob != null)
            knob.Hide(hide);
    }

    public override void SetColor(Color c)
    {
        base.SetColor(c);
        if (emptyBar != null)
            emptyBar.SetColor(c);
        if (knob != null)
            knob.SetColor(c);
    }

    public override void Unclip()
    {
        base.Unclip();
        if (emptyBar != null)
            emptyBar.Unclip();
        if (knob != null)
            knob.Unclip();
    }

    public override bool clipped
    {
        get { return base.clipped; }
        set
        {
            base.clipped = value;
            if (emptyBar != null)
                emptyBar.clipped = value;
            if (knob != null)
                knob.clipped = value;
        }
    }

    public override Rect3D clippingRect
    {
        get { return base.clippingRect; }
        set
        {
            base.clippingRect = value;
            if (emptyBar != null)
                emptyBar.clippingRect = value;
            if (knob != null)
                knob.clippingRect = value;
        }
    }

    public override void SetEnabled(bool enabled)
    {
        inputEnabled = enabled;
        if (knob != null)
            knob.SetEnabled(enabled);
    }

    // Pointer records go to the knob, which the player drags.
    public override void SetInputHandler(ControlInputListener listener)
    {
        if (knob != null)
            knob.SetInputHandler(listener);
        else
            inputListener = listener;
    }

    public override void SetContainer(IUIGroup group)
    {
        if (group != container)
        {
            if (container != null)
                ForEachChild(container.ReleaseChild);
            if (group != null)
                ForEachChild(group.AdoptChild);
        }
        base.SetContainer(group);
    }

    private delegate void ChildAction(GameObject child);

    private void ForEachChild(ChildAction action)
    {
        if (emptyBar != null)
            action(emptyBar.gameObject);
        if (knob != null)
            action(knob.gameObject);
    }

    public override void InitUVs()
    {
        SpriteAnimationDef filled = stateAnimations.Length > 0 ? stateAnimations[0] : null;
        if (filled != null && filled.layouts != null && filled.layouts.Length > 0)
            frameInfo.Copy(filled.layouts[0]);
        uvRect = frameInfo.uvs;
    }

    public override void Awake()
    {
        base.Awake();
        value = defaultValue;
    }

    public override void Start()
    {
        base.Start();
        allLayers = new SpriteRoot[][] {filledLayers, emptyLayers};
        if (Application.isPlaying)
        {
            // A bar of width 0 has no room for an inset.
            insetFraction = width > 0 ? knobInset / width : 0;
            usableFraction = 1 - 2 * insetFraction;
            filledLayerStates = PlayLayerStates(filledLayers, kStateNames[0]);
            emptyLayerStates = PlayLayerStates(emptyLayers, kStateNames[1]);
            MakeKnob();
            foreach (SpriteRoot layer in knobLayers)
                if (layer != null)
                    layer.transform.parent = knob.transform;
            MakeEmptyBar();
            Value = value;
            if (container != null)
            {
                container.AdoptChild(knob.gameObject);
                container.AdoptChild(emptyBar.gameObject);
            }
            if (FrameAnims.Length > 0 && FrameAnims[0].GetFrameCount() > 0)
                SetState(0);
        }
        if (managed && hidden)
            Hide(true);
    }


    // Where the knob rests at value 0: knobInset inside the bar's left end, on its vertical centre.
    public Vector3 KnobStartPosition()
    {
        float w = width;
        float h = height;
        float i = knobInset;
        switch (anchor)
        {
        case SpriteAnchor.TopLeft: return new Vector3(i, -h / 2, -knobDepth);
        case SpriteAnchor.TopCenter: return new Vector3(-w / 2 + i, -h / 2, -knobDepth);
        case SpriteAnchor.TopRight: return new Vector3(-w + i, -h / 2, -knobDepth);
        case SpriteAnchor.MiddleLeft: return new Vector3(i, 0, -knobDepth);
        case SpriteAnchor.MiddleCenter: return new Vector3(-w / 2 + i, 0, -knobDepth);
        case SpriteAnchor.MiddleRight: return new Vector3(-w + i, 0, -knobDepth);
        case SpriteAnchor.BottomLeft: return new Vector3(i, h / 2, -knobDepth);
        case SpriteAnchor.BottomCenter: return new Vector3(-w / 2 + i, h / 2, -knobDepth);
        case SpriteAnchor.BottomRight: return new Vector3(-w + i, h / 2, -knobDepth);
        case SpriteAnchor.FrameOffset: return new Vector3(-w / 2 + i, 0, -knobDepth);
        }
        return new Vector3(0, 0, -knobDepth);
    }



    private void MakeKnob()
    {
        GameObject holder = MakePartObject(kKnobSuffix, KnobStartPosition());
        knob = (SliderKnob)holder.AddComponent(typeof(SliderKnob));
        knob.plane = plane;
        knob.persistent = persistent;
        ShareDrawing(knob, drawLayer + 1, "knob");
        knob.autoResize = autoResize;
        if (pixelPerfect)
            knob.pixelPerfect = true;
        else
            knob.SetSize(knobSize.x, knobSize.y);
        knob.SetColliderScale(knobColliderScale);
        knob.SetOwner(this);
        knob.SetTrackLength(Mathf.Max(0, width - 2 * knobInset));
        knob.SetInputHandler(inputListener);
        knob.transitions = new VuTransitionTable[] {transitions[2], transitions[3], transitions[4], knob.transitions[3]};
        knob.layers = knobLayers;
        knob.ReplaceAnimations(new SpriteAnimationDef[] {
            stateAnimations[2], stateAnimations[3], stateAnimations[4], knob.stateAnimations[3]});
        knob.Refresh();
        if (viewCamera != null)
            knob.SetCamera(viewCamera);
        if (hidden)
            knob.Hide(true);
    }

    private void MakeEmptyBar()
    {
        GameObject holder = MakePartObject(kEmptyBarSuffix, Vector3.zero);
        emptyBar = (AtlasSprite)holder.AddComponent(typeof(AtlasSprite));
        emptyBar.plane = plane;
        emptyBar.autoResize = autoResize;
        emptyBar.pixelPerfect = pixelPerfect;
        emptyBar.persistent = persistent;
        ShareDrawing(emptyBar, drawLayer, "empty bar");
        emptyBar.SetAnchor(anchor);
        emptyBar.SetSize(width, height);
        SpriteAnimationDef empty = stateAnimations.Length > 1 ? stateAnimations[1] : null;
        if (empty != null && empty.layouts != null && empty.layouts.Length > 0)
        {
            emptyBar.ReplaceAnimations(new SpriteAnimationDef[] {empty});
            emptyBar.Play(0, 0);
        }
        if (viewCamera != null)
            emptyBar.SetCamera(viewCamera);
        if (hidden)
            emptyBar.Hide(true);
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        UISliderBar source = s as UISliderBar;
        if (source == null)
            return;
        if ((flags & ControlCopyFlags.Invocation) != 0)
        {
            receiverScript = source.receiverScript;
            receiverMethod = source.receiverMethod;
        }
        if ((flags & ControlCopyFlags.ClassSettings) != 0)
        {
            defaultValue = source.defaultValue;
            knobInset = source.knobInset;
            knobDepth = source.knobDepth;
            knobSize = source.knobSize;
            knobColliderScale = source.knobColliderScale;
        }
        if ((flags & ControlCopyFlags.Appearance) != 0 && Application.isPlaying)
        {
            if (emptyBar != null && source.emptyBar != null)
                emptyBar.Copy(source.emptyBar);
            if (knob != null && source.knob != null)
                knob.Copy(source.knob);
            insetFraction = source.insetFraction;
            usableFraction = source.usableFraction;
        }
        if ((flags & ControlCopyFlags.State) != 0)
            Value = source.value;
    }

    public static UISliderBar Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UISliderBar Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UISliderBar)AddToNewObject(typeof(UISliderBar), name, position, rotation);
    }
}
