using OxbelEngine;

// The editing tools' settings snapshot of a GridAnimSprite: the root settings and the texel rectangle.
public class GridAnimSpriteSnapshot : PixelRectSnapshotBase
{
    protected override void ReadPixelRect(SpriteRoot s, out Vector2 lowerLeft, out Vector2 dimensions)
    {
        GridAnimSprite sprite = s as GridAnimSprite;
        lowerLeft = sprite != null ? sprite.lowerLeftPixel : Vector2.zero;
        dimensions = sprite != null ? sprite.pixelDimensions : Vector2.zero;
    }
}
