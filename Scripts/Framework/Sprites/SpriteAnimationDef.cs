using System;

// The authored form of one named frame animation: the frames' layouts in a texture atlas (with the source
// textures they were cut from), how often it repeats, whether it runs back, its frame rate and its end action.
// An animated sprite turns each one into a SpriteFrameAnimation when it wakes.
[Serializable]
public class SpriteAnimationDef
{
    public string name;
    // Asset paths of each frame's source texture (older data) and their asset identifiers.
    public string[] sourcePaths;
    public string[] sourceIds;
    public SpriteFrameLayout[] layouts;
    // Loops after the first pass; -1 repeats for ever.
    public int repeatCount;
    public bool backAndForth;
    public float framesPerSecond;
    // An EndAction value.
    public int endAction;

    public SpriteAnimationDef()
    {
        framesPerSecond = 15.0F;
        NormalizeLayouts();
    }

    public SpriteAnimationDef(string animationName)
    {
        name = animationName;
        framesPerSecond = 15.0F;
        NormalizeLayouts();
    }

    // Gives both source arrays and one layout per source frame, replacing layouts whose count does not match.
    public void NormalizeLayouts()
    {
        if (sourcePaths == null)
            sourcePaths = new string[0];
        if (sourceIds == null)
            sourceIds = new string[0];
        if (layouts != null && layouts.Length == sourceIds.Length)
            return;
        layouts = new SpriteFrameLayout[Math.Max(sourceIds.Length, sourcePaths.Length)];
        for (int i = 0; i < layouts.Length; ++i)
            layouts[i] = new SpriteFrameLayout();
    }

    public void CopyFrom(SpriteAnimationDef other)
    {
        name = other.name;
        repeatCount = other.repeatCount;
        backAndForth = other.backAndForth;
        framesPerSecond = other.framesPerSecond;
        endAction = other.endAction;
        sourcePaths = other.sourcePaths != null ? (string[])other.sourcePaths.Clone() : new string[0];
        sourceIds = other.sourceIds != null ? (string[])other.sourceIds.Clone() : new string[0];
        layouts = new SpriteFrameLayout[other.layouts != null ? other.layouts.Length : 0];
        for (int i = 0; i < layouts.Length; ++i)
            layouts[i] = other.layouts[i] != null ? new SpriteFrameLayout(other.layouts[i]) : new SpriteFrameLayout();
    }
}
