using OxbelEngine;

// The editing tools' settings snapshot of a PixelRectSprite: the root settings and the texel rectangle.
public class PixelRectSpriteSnapshot : PixelRectSnapshotBase
{
    protected override void ReadPixelRect(SpriteRoot s, out Vector2 lowerLeft, out Vector2 dimensions)
    {
        PixelRectSprite sprite = s as PixelRectSprite;
        lowerLeft = sprite != null ? sprite.lowerLeftPixel : Vector2.zero;
        dimensions = sprite != null ? sprite.pixelDimensions : Vector2.zero;
    }
}
