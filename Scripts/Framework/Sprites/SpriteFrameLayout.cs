using System;
using OxbelEngine;

// The values of one SPRITE_FRAME as a stored object, as animation definitions keep their frames.
[Serializable]
public class SpriteFrameLayout
{
    public Rect uvs = new Rect(0, 0, 0, 0);
    public Vector2 scaleFactor = new Vector2(0.5F, 0.5F);
    public Vector2 topLeftOffset = new Vector2(-1, 1);
    public Vector2 bottomRightOffset = new Vector2(1, -1);

    public SpriteFrameLayout()
    {
    }

    public SpriteFrameLayout(SpriteFrameLayout other)
    {
        Copy(other);
    }

    public SpriteFrameLayout(SPRITE_FRAME f)
    {
        Copy(f);
    }

    public void Copy(SPRITE_FRAME f)
    {
        uvs = f.uvs;
        scaleFactor = f.scaleFactor;
        topLeftOffset = f.topLeftOffset;
        bottomRightOffset = f.bottomRightOffset;
    }

    public void Copy(SpriteFrameLayout f)
    {
        uvs = f.uvs;
        scaleFactor = f.scaleFactor;
        topLeftOffset = f.topLeftOffset;
        bottomRightOffset = f.bottomRightOffset;
    }

    public SPRITE_FRAME ToRecord()
    {
        SPRITE_FRAME record = new SPRITE_FRAME(0);
        record.Copy(this);
        return record;
    }
}
