using OxbelEngine;

// Texel positions and sizes of a texture as UV units: sizes scale by the texture size, positions count rows from
// the top (v runs up). Zero while the texture size is not known.
public static class TexelSpace
{
    public static Vector2 SizeToUV(Vector2 size, Vector2 textureSize)
    {
        if (textureSize.x == 0 || textureSize.y == 0)
            return Vector2.zero;
        return new Vector2(size.x / textureSize.x, size.y / textureSize.y);
    }

    public static Vector2 PointToUV(Vector2 point, Vector2 textureSize)
    {
        if (textureSize.x == 0 || textureSize.y == 0)
            return Vector2.zero;
        return new Vector2(point.x / (textureSize.x - 1), 1 - point.y / (textureSize.y - 1));
    }
}
