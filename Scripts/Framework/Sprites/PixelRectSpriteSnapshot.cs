using OxbelEngine;

// The editing tools' settings snapshot of a PixelRectSprite: the root settings and the texel rectangle.
public class PixelRectSpriteSnapshot : SpriteRootMirror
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
    private static void ReadPixelRect(SpriteRoot s, out Vector2 lowerLeft, out Vector2 dimensions)
    {
        PixelRectSprite sprite = s as PixelRectSprite;
        lowerLeft = sprite != null ? sprite.lowerLeftPixel : Vector2.zero;
        dimensions = sprite != null ? sprite.pixelDimensions : Vector2.zero;
    }
}
