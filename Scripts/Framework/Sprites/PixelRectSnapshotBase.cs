using OxbelEngine;

// The editing tools' settings snapshot of a sprite drawn from a texel rectangle: the root settings and the
// rectangle. Each kind of such sprite reads its rectangle in its own snapshot.
public abstract class PixelRectSnapshotBase : SpriteRootMirror
{
    public Vector2 lowerLeftPixel;
    public Vector2 pixelDimensions;

    public override void Mirror(SpriteRoot s)
    {
        base.Mirror(s);
        ReadPixelRect(s, out lowerLeftPixel, out pixelDimensions);
    }

    public override bool DidChange(SpriteRoot s)
    {
        if (base.DidChange(s))
            return true;
        Vector2 lowerLeft;
        Vector2 dimensions;
        ReadPixelRect(s, out lowerLeft, out dimensions);
        return lowerLeft != lowerLeftPixel || dimensions != pixelDimensions;
    }

    // Zero for a sprite of another kind.
    protected abstract void ReadPixelRect(SpriteRoot s, out Vector2 lowerLeft, out Vector2 dimensions);
}
