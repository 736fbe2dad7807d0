using System;
using OxbelEngine;

// A sprite that shows a rectangle of its texture given in texels, like PixelRectSprite, and can play grid
// animations: frame animations whose frames are cells of a grid on the texture.
public class GridAnimSprite : SpriteBase
{
    public GridFrameAnimation[] animations;
    protected GridFrameAnimation current;
    public Vector2 lowerLeftPixel;
    public Vector2 pixelDimensions;

    public static GridAnimSprite Create(string objectName, Vector3 position)
    {
        return Create(objectName, position, Quaternion.identity);
    }

    public static GridAnimSprite Create(string objectName, Vector3 position, Quaternion rotation)
    {
        return (GridAnimSprite)AddToNewObject(typeof(GridAnimSprite), objectName, position, rotation);
    }

    // The animations' frames are cut against the texture the sprite shows.
    public override void Awake()
    {
        base.Awake();
        if (animations == null)
            animations = new GridFrameAnimation[0];
        if (spriteMesh != null && spriteMesh.texture != null)
            SetTextureTexels(spriteMesh.texture);
        BindAnimations();
        RefreshMeshObject();
    }

    private void BindAnimations()
    {
        for (int i = 0; i < animations.Length; ++i)
        {
            animations[i].index = i;
            animations[i].BuildFromCells(this);
        }
    }

    public override void Start()
    {
        base.Start();
        if (autoPlayAtStart && startAnimIndex < animations.Length && Application.isPlaying)
            Play(startAnimIndex);
    }

    public override void Clear()
    {
        base.Clear();
        StopAnimationUpdates();
        current = null;
    }

    public override void SetState(int index)
    {
        Play(index);
    }

    public override int GetStateIndex(string stateName)
    {
        for (int i = 0; i < animations.Length; ++i)
            if (string.Equals(animations[i].name, stateName, StringComparison.OrdinalIgnoreCase))
                return i;
        return -1;
    }

    public override Vector2 GetDefaultPixelSize(AssetPathLookup pathLookup, AssetLoader loader)
    {
        return pixelDimensions;
    }

    public override void InitUVs()
    {
        uvRect = PixelRectToUVRect(lowerLeftPixel, pixelDimensions);
        frameInfo.uvs = uvRect;
    }

    public override void Copy(SpriteRoot s)
    {
        base.Copy(s);
        GridAnimSprite other = s as GridAnimSprite;
        if (other == null)
            return;
        lowerLeftPixel = other.lowerLeftPixel;
        pixelDimensions = other.pixelDimensions;
        ShowCopiedPixelRect(other);
        if (other.animations != null && other.animations.Length > 0)
        {
            animations = new GridFrameAnimation[other.animations.Length];
            for (int i = 0; i < animations.Length; ++i)
                animations[i] = (GridFrameAnimation)other.animations[i].Clone();
        }
        BindAnimations();
    }

    public void Configure(float w, float h, Vector2 lowerLeft, Vector2 dimensions)
    {
        Configure(w, h, lowerLeft, dimensions, spriteMesh != null ? spriteMesh.material : null);
    }

    public void Configure(float w, float h, Vector2 lowerLeft, Vector2 dimensions, Material material)
    {
        width = w;
        height = h;
        lowerLeftPixel = lowerLeft;
        pixelDimensions = dimensions;
        HandMaterialToOwnMesh(material);
        RefreshMeshObject();
    }

    public void SetPixelOrigin(Vector2 lowerLeft)
    {
        lowerLeftPixel = lowerLeft;
        ApplyPixelOrigin(lowerLeft, pixelDimensions);
    }

    public void SetPixelOrigin(int x, int y)
    {
        SetPixelOrigin(new Vector2(x, y));
    }

    public void SetPixelSize(Vector2 dimensions)
    {
        pixelDimensions = dimensions;
        ApplyPixelSize(dimensions);
    }

    public void SetPixelSize(int w, int h)
    {
        SetPixelSize(new Vector2(w, h));
    }

    public void AppendAnimation(GridFrameAnimation anim)
    {
        GridFrameAnimation[] grown = new GridFrameAnimation[animations.Length + 1];
        animations.CopyTo(grown, 0);
        anim.index = animations.Length;
        grown[animations.Length] = anim;
        animations = grown;
    }

    public GridFrameAnimation GetCurrent()
    {
        return current;
    }

    public GridFrameAnimation FindAnim(string animationName)
    {
        foreach (GridFrameAnimation anim in animations)
            if (anim.name == animationName)
                return anim;
        return null;
    }

    public void Play(GridFrameAnimation anim)
    {
        if (anim == null)
            return;
        anim.Reset();
        BeginPlaying(anim);
    }

    public void Play(int index)
    {
        Play(AnimationAt(index));
    }

    public void Play(string animationName)
    {
        Play(AnimationNamed(animationName));
    }

    public void PlayBackwards(GridFrameAnimation anim)
    {
        if (anim == null)
            return;
        anim.Reset();
        anim.PlayInReverse();
        BeginPlaying(anim);
    }

    public void PlayBackwards(int index)
    {
        PlayBackwards(AnimationAt(index));
    }

    public void PlayBackwards(string animationName)
    {
        PlayBackwards(AnimationNamed(animationName));
    }

    public void PlayUnlessPlaying(GridFrameAnimation anim)
    {
        if (!(anim == current && animating))
            Play(anim);
    }

    public void PlayUnlessPlaying(int index)
    {
        if (!(current != null && current.index == index && animating))
            Play(index);
    }

    public void PlayUnlessPlaying(string animationName)
    {
        if (!(current != null && current.name == animationName && animating))
            Play(animationName);
    }

    private void BeginPlaying(GridFrameAnimation anim)
    {
        current = anim;
        m_CurrentAnimIndex = anim.index;
        StartFrameTiming(anim);
        StepAnim(0);
        JoinAnimationPump();
    }

    public void StopPlaying()
    {
        LeaveAnimationPump();
        if (current != null)
            current.Reset();
        UpdateFrameAndSize();
    }

    public void ResumePlaying()
    {
        if (current != null)
            JoinAnimationPump();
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
        if (current == null)
            return false;
        switch (AdvanceFrameTimer(current, elapsed))
        {
        case FrameStep.NotDue:
            return true;
        case FrameStep.Ended:
            if (RunEndAction(current.endAction) && current != null && current.endAction == EndAction.ShowStaticFrame)
                current = null;
            return false;
        }
        ShowFrameRecord();
        return true;
    }

    // Logged and null for an index outside the animations, negative ones too.
    private GridFrameAnimation AnimationAt(int index)
    {
        if (index >= 0 && index < animations.Length)
            return animations[index];
        Debug.LogError("Sprite \"" + name + "\" has no grid animation " + index + "; it has " + animations.Length);
        return null;
    }

    private GridFrameAnimation AnimationNamed(string animationName)
    {
        GridFrameAnimation anim = FindAnim(animationName);
        if (anim == null)
            Debug.LogError("Sprite \"" + name + "\" has no grid animation \"" + animationName + "\"");
        return anim;
    }

    protected override SpriteRootMirror MakeMirror()
    {
        return new GridAnimSpriteSnapshot();
    }
}
