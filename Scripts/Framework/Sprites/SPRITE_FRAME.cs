using OxbelEngine;

// One animation frame: its rectangle on the texture in UV units (v grows upward) and where the quad sits around
// the object for the frame-offset anchor. The constructed values centre the quad on the object.
public struct SPRITE_FRAME
{
    public Rect uvs;
    // Multiplies width and height for the frame-offset anchor.
    public Vector2 scaleFactor;
    // Corners in units of the scaled width and height.
    public Vector2 topLeftOffset;
    public Vector2 bottomRightOffset;

    // The argument is not used; a struct needs one to have a constructor of its own.
    public SPRITE_FRAME(float unused)
    {
        uvs = new Rect(0, 0, 0, 0);
        scaleFactor = new Vector2(0.5F, 0.5F);
        topLeftOffset = new Vector2(-1, 1);
        bottomRightOffset = new Vector2(1, -1);
    }

    public void Copy(SpriteFrameLayout f)
    {
        uvs = f.uvs;
        scaleFactor = f.scaleFactor;
        topLeftOffset = f.topLeftOffset;
        bottomRightOffset = f.bottomRightOffset;
    }
}
