using System;
using OxbelEngine;

// Which screen edges a screen-placed sprite or text measures its position from, and the screen arithmetic both
// share.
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

    // The screen point for p (pixels measured from the edges named here; None keeps current's coordinate) on a
    // screen of that size.
    public Vector2 ScreenPoint(Vector3 p, Vector3 current, Vector2 screenSize)
    {
        float x = current.x;
        float y = current.y;
        switch (horizontal)
        {
        case SpriteRoot.ScreenHorizontal.Left: x = p.x; break;
        case SpriteRoot.ScreenHorizontal.Right: x = screenSize.x - p.x; break;
        case SpriteRoot.ScreenHorizontal.Center: x = 0.5F * screenSize.x + p.x; break;
        }
        switch (vertical)
        {
        case SpriteRoot.ScreenVertical.Top: y = screenSize.y - p.y; break;
        case SpriteRoot.ScreenVertical.Bottom: y = p.y; break;
        case SpriteRoot.ScreenVertical.Center: y = 0.5F * screenSize.y + p.y; break;
        }
        return new Vector2(x, y);
    }

    // The world height of one of the camera's screen pixels at the depth of position.
    public static float PixelWorldSize(Camera c, Vector3 position)
    {
        Plane cameraPlane = new Plane(c.transform.forward, c.transform.position);
        float distance = cameraPlane.GetDistanceToPoint(position);
        return Vector3.Distance(c.ScreenToWorldPoint(new Vector3(0, 1, distance)),
                                c.ScreenToWorldPoint(new Vector3(0, 0, distance)));
    }
}
