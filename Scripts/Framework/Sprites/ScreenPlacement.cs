using System;

// Which screen edges a screen-placed sprite measures its position from.
[Serializable]
public class ScreenPlacement
{
    public SpriteRoot.ScreenHorizontal horizontal = SpriteRoot.ScreenHorizontal.Left;
    public SpriteRoot.ScreenVertical vertical = SpriteRoot.ScreenVertical.Top;

    public bool Equals(ScreenPlacement other)
    {
        return other != null && horizontal == other.horizontal && vertical == other.vertical;
    }

    public void Copy(ScreenPlacement other)
    {
        if (other == null)
            return;
        horizontal = other.horizontal;
        vertical = other.vertical;
    }
}
