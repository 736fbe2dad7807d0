using OxbelEngine;

// Shows a value from 0 to 1 as a bar of two sprites side by side: its own sprite draws the filled part, kept
// from the left, and a child sprite made at Start (the remainder) the empty part, kept from the right, so that
// together they always cover the bar's width. Layers may follow either part. It takes no pointer input.
public class UIFillBar : SpriteControlBase
{
    public static readonly string[] kStateNames = {"Filled", "Empty"};
    public const string kRemainderSuffix = " - Remainder";

    protected AtlasSprite remainderSprite;
    public SpriteAnimationDef[] stateAnimations = {
        new SpriteAnimationDef(kStateNames[0]), new SpriteAnimationDef(kStateNames[1])};
    public SpriteRoot[] fillLayers = new SpriteRoot[0];
    public SpriteRoot[] remainderLayers = new SpriteRoot[0];
    protected int[] fillLayerStates = new int[0];
    protected int[] remainderLayerStates = new int[0];
    protected float value;

    public float Value
    {
        get { return value; }
        set
        {
            this.value = Mathf.Clamp01(value);
            ApplyFill();
        }
    }

    public AtlasSprite Remainder
    {
        get { return remainderSprite; }
    }

    public override SpriteAnimationDef[] AnimationDefs
    {
        get { return stateAnimations; }
        set { stateAnimations = value; }
    }

    // The bar has no transitions.
    public override VuTransitionTable[] Transitions
    {
        get { return null; }
        set { }
    }

    public override VuTransitionTable TransitionsFor(int state)
    {
        return null;
    }

    // The bar takes no pointer input; records do not even go on to the container.
    public override void OnInput(ref POINTER_INFO pointer)
    {
    }

    private void ApplyFill()
    {
        TruncateRight(value);
        if (remainderSprite != null)
            remainderSprite.TruncateLeft(1 - value);
        for (int i = 0; i < fillLayers.Length && i < fillLayerStates.Length; ++i)
            if (fillLayers[i] != null && fillLayerStates[i] != -1)
                fillLayers[i].TruncateRight(value);
        for (int i = 0; i < remainderLayers.Length && i < remainderLayerStates.Length; ++i)
            if (remainderLayers[i] != null && remainderLayerStates[i] != -1)
                remainderLayers[i].TruncateLeft(1 - value);
    }

    public override void Hide(bool hide)
    {
        base.Hide(hide);
        if (remainderSprite != null)
            remainderSprite.Hide(hide);
    }

    public override void SetColor(Color c)
    {
        base.SetColor(c);
        if (remainderSprite != null)
            remainderSprite.SetColor(c);
    }

    public override void Unclip()
    {
        base.Unclip();
        if (remainderSprite != null)
            remainderSprite.Unclip();
    }

    public override bool clipped
    {
        get { return base.clipped; }
        set
        {
            base.clipped = value;
            if (remainderSprite != null)
                remainderSprite.clipped = value;
        }
    }

    public override Rect3D clippingRect
    {
        get { return base.clippingRect; }
        set
        {
            base.clippingRect = value;
            if (remainderSprite != null)
                remainderSprite.clippingRect = value;
        }
    }

    public override void SetContainer(IUIGroup group)
    {
        if (group != container && remainderSprite != null)
        {
            if (container != null)
                container.ReleaseChild(remainderSprite.gameObject);
            if (group != null)
                group.AdoptChild(remainderSprite.gameObject);
        }
        base.SetContainer(group);
    }

    public override void InitUVs()
    {
        SpriteAnimationDef filled = stateAnimations.Length > 0 ? stateAnimations[0] : null;
        if (filled != null && filled.layouts != null && filled.layouts.Length > 0)
            frameInfo.Copy(filled.layouts[0]);
        uvRect = frameInfo.uvs;
    }

    public override void Start()
    {
        base.Start();
        allLayers = new SpriteRoot[][] {fillLayers, remainderLayers};
        if (Application.isPlaying)
        {
            fillLayerStates = PlayLayerStates(fillLayers, kStateNames[0]);
            remainderLayerStates = PlayLayerStates(remainderLayers, kStateNames[1]);
            MakeRemainder();
            Value = value;
            if (container != null)
                container.AdoptChild(remainderSprite.gameObject);
            if (FrameAnims.Length > 0 && FrameAnims[0].GetFrameCount() > 0)
                SetState(0);
        }
        if (managed && hidden)
            Hide(true);
    }


    private void MakeRemainder()
    {
        GameObject holder = MakePartObject(kRemainderSuffix, Vector3.zero);
        remainderSprite = (AtlasSprite)holder.AddComponent(typeof(AtlasSprite));
        remainderSprite.plane = plane;
        remainderSprite.autoResize = autoResize;
        remainderSprite.pixelPerfect = pixelPerfect;
        remainderSprite.persistent = persistent;
        ShareDrawing(remainderSprite, drawLayer, "empty part");
        remainderSprite.SetAnchor(anchor);
        remainderSprite.SetSize(width, height);
        SpriteAnimationDef empty = stateAnimations.Length > 1 ? stateAnimations[1] : null;
        if (empty != null && empty.layouts != null && empty.layouts.Length > 0)
        {
            remainderSprite.ReplaceAnimations(new SpriteAnimationDef[] {empty});
            remainderSprite.Play(0, 0);
        }
        if (viewCamera != null)
            remainderSprite.SetCamera(viewCamera);
        remainderSprite.Hide(hidden);
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        UIFillBar source = s as UIFillBar;
        if (source != null && Application.isPlaying && (flags & ControlCopyFlags.Appearance) != 0 &&
            remainderSprite != null && source.remainderSprite != null)
            remainderSprite.Copy(source.remainderSprite);
    }

    public static UIFillBar Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public static UIFillBar Create(string name, Vector3 position, Quaternion rotation)
    {
        return (UIFillBar)AddToNewObject(typeof(UIFillBar), name, position, rotation);
    }
}
