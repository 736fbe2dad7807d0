using System;
using System.Collections.Generic;
using OxbelEngine;

// A sprite whose picture is a frame of one of its named flip-book animations. The animations are authored as
// SpriteAnimationDefs (AnimationDefs, which each concrete sprite stores) and become runtime SpriteFrameAnimations
// when the sprite wakes. Playing registers the sprite with SpriteAnimationPump, which steps it on real time; when
// an animation runs out of frames its end action runs. The base class's animation hooks forward to Play,
// PlayBackwards, StopPlaying and AdvanceFrames.
public abstract class AnimatedSpriteBase : SpriteBase
{
    // Filled by CollectAtlasInputs for an atlas builder: each frame's source texture and layout, in order.
    [HideInInspector]
    public Texture2D[] atlasTextures;
    [HideInInspector]
    public SpriteFrameLayout[] atlasFrames;
    protected SpriteFrameAnimation[] frameAnims = new SpriteFrameAnimation[0];
    protected SpriteFrameAnimation playing;

    // Editing-tool service: an asset's identifier from its path.
    public delegate string AssetIdLookup(string path);

    // The authored animations, which each concrete sprite stores.
    public abstract SpriteAnimationDef[] AnimationDefs { get; set; }

    public SpriteFrameAnimation[] FrameAnims
    {
        get { return frameAnims; }
    }

    public SpriteFrameAnimation Playing
    {
        get { return playing; }
    }

    public Texture2D[] AtlasTextures
    {
        get { return atlasTextures; }
    }

    public SpriteFrameLayout[] AtlasFrames
    {
        get { return atlasFrames; }
    }

    public override void Awake()
    {
        base.Awake();
        frameAnims = BuildAnimations(AnimationDefs);
    }

    // Plays the default animation when the sprite is set to play it at start.
    public override void Start()
    {
        base.Start();
        if (autoPlayAtStart && startAnimIndex < frameAnims.Length && Application.isPlaying)
            Play(startAnimIndex);
    }

    // New definitions after the sprite woke (controls that make their parts at start): the runtime animations
    // are built from them again.
    public void ReplaceAnimations(SpriteAnimationDef[] defs)
    {
        AnimationDefs = defs;
        frameAnims = BuildAnimations(defs);
    }

    protected static SpriteFrameAnimation[] BuildAnimations(SpriteAnimationDef[] defs)
    {
        if (defs == null)
            return new SpriteFrameAnimation[0];
        SpriteFrameAnimation[] built = new SpriteFrameAnimation[defs.Length];
        for (int i = 0; i < defs.Length; ++i)
        {
            built[i] = new SpriteFrameAnimation();
            built[i].Copy(defs[i], i);
        }
        return built;
    }

    public override void Clear()
    {
        base.Clear();
        if (playing == null)
            return;
        StopAnimationUpdates();
        playing = null;
    }

    // Takes another animated sprite's runtime animations (copies of them once it has started, otherwise built
    // from its definitions).
    public override void Copy(SpriteRoot s)
    {
        base.Copy(s);
        AnimatedSpriteBase other = s as AnimatedSpriteBase;
        if (other == null)
            return;
        if (other.spriteMesh != null)
        {
            if (other.frameAnims == null)
                return;
            frameAnims = new SpriteFrameAnimation[other.frameAnims.Length];
            for (int i = 0; i < frameAnims.Length; ++i)
            {
                frameAnims[i] = other.frameAnims[i].Clone();
                frameAnims[i].index = other.frameAnims[i].index;
            }
        }
        else if (AnimationDefs != null)
            frameAnims = BuildAnimations(other.AnimationDefs);
    }

    // Takes copies of another animated sprite's definitions and builds the runtime animations from them.
    public virtual void CopyDeep(SpriteRoot s)
    {
        base.Copy(s);
        AnimatedSpriteBase other = s as AnimatedSpriteBase;
        if (other == null)
            return;
        SpriteAnimationDef[] source = other.AnimationDefs ?? new SpriteAnimationDef[0];
        SpriteAnimationDef[] copies = new SpriteAnimationDef[source.Length];
        for (int i = 0; i < copies.Length; ++i)
        {
            copies[i] = new SpriteAnimationDef();
            copies[i].CopyFrom(source[i]);
        }
        AnimationDefs = copies;
        frameAnims = BuildAnimations(copies);
    }

    public override void SetState(int index)
    {
        Play(index);
    }

    public override int GetStateIndex(string stateName)
    {
        for (int i = 0; i < frameAnims.Length; ++i)
            if (string.Equals(frameAnims[i].name, stateName, StringComparison.OrdinalIgnoreCase))
                return i;
        return -1;
    }

    public override void StopAnim()
    {
        StopPlaying();
    }

    public override void PlayAnim(int index)
    {
        Play(index);
    }

    public override void PlayAnim(string animationName)
    {
        Play(animationName);
    }

    public override void PlayAnimInReverse(int index)
    {
        PlayBackwards(index);
    }

    public override void PlayAnimInReverse(string animationName)
    {
        PlayBackwards(animationName);
    }

    public override bool StepAnim(float elapsed)
    {
        return AdvanceFrames(elapsed);
    }

    public void Play(SpriteFrameAnimation anim)
    {
        Play(anim, 0);
    }

    public void Play(SpriteFrameAnimation anim, int frame)
    {
        if (deleted || anim == null)
            return;
        playing = anim;
        m_CurrentAnimIndex = anim.index;
        anim.Reset();
        anim.PutBefore(frame);
        StartFrameTiming(anim);
        if (anim.GetFrameCount() > 1 || anim.endAction != EndAction.Stop)
        {
            AdvanceFrames(0);
            JoinAnimationPump();
            return;
        }
        // A single frame that stays: done as soon as it shows.
        if (animEndListener != null)
            animEndListener(this);
        AdvanceFrames(0);
    }

    public void Play(int index)
    {
        Play(index, 0);
    }

    public void Play(int index, int frame)
    {
        SpriteFrameAnimation anim = AnimationAt(index);
        if (anim != null)
            Play(anim, frame);
    }

    public void Play(string animationName)
    {
        Play(animationName, 0);
    }

    public void Play(string animationName, int frame)
    {
        SpriteFrameAnimation anim = AnimationNamed(animationName);
        if (anim != null)
            Play(anim, frame);
    }

    public void PlayBackwards(SpriteFrameAnimation anim)
    {
        StartBackwards(anim, false, 0);
    }

    public void PlayBackwards(SpriteFrameAnimation anim, int frame)
    {
        StartBackwards(anim, true, frame);
    }

    public void PlayBackwards(int index)
    {
        StartBackwards(AnimationAt(index), false, 0);
    }

    public void PlayBackwards(int index, int frame)
    {
        StartBackwards(AnimationAt(index), true, frame);
    }

    public void PlayBackwards(string animationName)
    {
        StartBackwards(AnimationNamed(animationName), false, 0);
    }

    public void PlayBackwards(string animationName, int frame)
    {
        StartBackwards(AnimationNamed(animationName), true, frame);
    }

    // With a start frame the first step lands on it.
    private void StartBackwards(SpriteFrameAnimation anim, bool fromFrame, int frame)
    {
        if (anim == null)
            return;
        playing = anim;
        anim.Reset();
        anim.PlayInReverse();
        if (fromFrame)
            anim.PutBefore(frame);
        StartFrameTiming(anim);
        if (anim.GetFrameCount() > 1)
        {
            AdvanceFrames(0);
            JoinAnimationPump();
            return;
        }
        if (animEndListener != null)
            animEndListener(this);
        AdvanceFrames(0);
    }

    public void PlayUnlessPlaying(int index)
    {
        if (!(playing != null && playing.index == index && animating))
            Play(index);
    }

    public void PlayUnlessPlaying(string animationName)
    {
        if (!(playing != null && playing.name == animationName && animating))
            Play(animationName);
    }

    public void PlayUnlessPlaying(SpriteFrameAnimation anim)
    {
        if (!(playing == anim && animating))
            Play(anim);
    }

    // Shows that frame of the current animation at once; the animation goes on from there.
    public void JumpToFrame(int frame)
    {
        if (playing == null)
            return;
        playing.PutBefore(frame);
        frameTimer = frameInterval;
        AdvanceFrames(0);
    }

    public void StopPlaying()
    {
        LeaveAnimationPump();
        if (playing != null)
            playing.Reset();
        ShowFrameRecord();
    }

    public void ResumePlaying()
    {
        if (playing != null)
            JoinAnimationPump();
    }

    // The runtime animation of exactly that name, or null.
    public SpriteFrameAnimation FindAnim(string animationName)
    {
        foreach (SpriteFrameAnimation anim in frameAnims)
            if (anim.name == animationName)
                return anim;
        return null;
    }

    // Shows every frame that came due; the end action runs in the same step when the animation runs out.
    public bool AdvanceFrames(float elapsed)
    {
        if (playing == null)
            return false;
        switch (AdvanceFrameTimer(playing, elapsed))
        {
        case FrameStep.NotDue:
            return true;
        case FrameStep.Ended:
            if (RunEndAction(playing.endAction) && !animating)
                playing = null;
            return false;
        }
        ShowFrameRecord();
        if (!pixelPerfect && !autoResize && anchor == SpriteAnchor.FrameOffset)
            SetSize(width, height);
        return true;
    }

    // Logged and null for an index outside the animations, negative ones too: the sprite goes on as it was.
    private SpriteFrameAnimation AnimationAt(int index)
    {
        if (index >= 0 && index < frameAnims.Length)
            return frameAnims[index];
        Debug.LogError("Sprite \"" + name + "\" has no animation " + index + "; it has " + frameAnims.Length);
        return null;
    }

    private SpriteFrameAnimation AnimationNamed(string animationName)
    {
        SpriteFrameAnimation anim = FindAnim(animationName);
        if (anim == null)
            Debug.LogError("Sprite \"" + name + "\" has no animation \"" + animationName + "\"");
        return anim;
    }

    // Editing-tool support: each frame's source texture and layout for an atlas builder, in definition order.
    // Older definitions that name their textures by path get identifiers and default layouts first.
    public virtual void CollectAtlasInputs(AssetPathLookup idToPath, AssetLoader loader, AssetIdLookup pathToId)
    {
        List<Texture2D> textures = new List<Texture2D>();
        List<SpriteFrameLayout> layouts = new List<SpriteFrameLayout>();
        foreach (SpriteAnimationDef def in AnimationDefs ?? new SpriteAnimationDef[0])
            CollectFrames(def, idToPath, loader, pathToId, textures, layouts);
        atlasTextures = textures.ToArray();
        atlasFrames = layouts.ToArray();
    }

    protected static void CollectFrames(SpriteAnimationDef def, AssetPathLookup idToPath, AssetLoader loader,
                                        AssetIdLookup pathToId, List<Texture2D> textures,
                                        List<SpriteFrameLayout> layouts)
    {
        def.NormalizeLayouts();
        bool byPath = def.sourceIds.Length < def.sourcePaths.Length;
        if (byPath)
        {
            def.sourceIds = new string[def.sourcePaths.Length];
            for (int i = 0; i < def.sourcePaths.Length; ++i)
                def.sourceIds[i] = pathToId(def.sourcePaths[i]);
            def.layouts = null;
            def.NormalizeLayouts();
        }
        for (int i = 0; i < def.sourceIds.Length; ++i)
        {
            string path = byPath ? def.sourcePaths[i] : idToPath(def.sourceIds[i]);
            textures.Add(loader(path, typeof(Texture2D)) as Texture2D);
            layouts.Add(def.layouts[i]);
        }
    }

    // Editing-tool support: the first frame's size in texels, from its source texture or else from the frame's
    // share of the texture the sprite shows.
    public override Vector2 GetDefaultPixelSize(AssetPathLookup pathLookup, AssetLoader loader)
    {
        SpriteAnimationDef def = FirstAnimDef();
        SpriteFrameLayout layout = FirstFrameLayout();
        if (def == null || layout == null)
        {
            Debug.LogWarning("Sprite \"" + name + "\" has no animation frame to take its size from");
            return Vector2.zero;
        }
        Texture2D source = def.sourceIds.Length > 0
                               ? loader(pathLookup(def.sourceIds[0]), typeof(Texture2D)) as Texture2D
                               : null;
        if (source != null)
            return new Vector2(source.width * layout.scaleFactor.x, source.height * layout.scaleFactor.y);
        Texture shown = spriteMesh != null ? spriteMesh.texture : null;
        if (shown == null)
            return Vector2.zero;
        return new Vector2(layout.uvs.width * shown.width, layout.uvs.height * shown.height);
    }

    public virtual SpriteAnimationDef FirstAnimDef()
    {
        SpriteAnimationDef[] defs = AnimationDefs;
        return defs != null && defs.Length > 0 ? defs[0] : null;
    }

    public virtual SpriteFrameLayout FirstFrameLayout()
    {
        SpriteAnimationDef def = FirstAnimDef();
        return def != null && def.layouts != null && def.layouts.Length > 0 ? def.layouts[0] : null;
    }
}
