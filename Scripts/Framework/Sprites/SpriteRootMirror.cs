using OxbelEngine;

// A copy of a sprite's settings as last applied, kept while a scene is edited (not playing): each editor update
// compares the sprite with it, re-applies what changed and tells whether the mesh needs rebuilding. The mirrors
// of other sprite kinds extend Mirror, Validate and DidChange with their own settings.
public class SpriteRootMirror
{
    public bool managed;
    public SpriteBatchManager batchManager;
    public int drawLayer;
    public SpriteRoot.SpritePlane plane;
    public SpriteRoot.WindingOrder winding;
    public float width;
    public float height;
    public Vector2 uvPixelOffset;
    public SpriteRoot.SpriteAnchor anchor;
    public Vector3 offset;
    public Color color;
    public bool pixelPerfect;
    public bool autoResize;
    public Camera viewCamera;
    public bool screenPlaced;
    public Vector3 screenPosition;
    public ScreenPlacement screenPlacement = new ScreenPlacement();
    public bool hiddenAtStart;

    public virtual void DrawLayerChanged(SpriteRoot s)
    {
        if (s.managed)
            s.SetDrawLayer(s.drawLayer);
        else
            s.drawLayer = 0;
    }

    public virtual void BatchManagerChanged(SpriteRoot s)
    {
        if (!s.managed)
        {
            s.batchManager = null;
            return;
        }
        if (batchManager != null)
            batchManager.RemoveSprite(s);
        if (s.batchManager != null)
            s.batchManager.AddSprite(s);
    }

    // The sprite's flag already holds the new value: put the old one back and switch through the property, so
    // that the full move between a mesh of its own and a batch slot runs.
    public virtual void ManagedChanged(SpriteRoot s)
    {
        bool wanted = s.managed;
        s.RestoreManagedFlag(managed);
        s.managed = wanted;
    }

    // Whether the mesh needs rebuilding. Screen placement and hiding are applied here when nothing else changed.
    public virtual bool DidChange(SpriteRoot s)
    {
        if (managed != s.managed)
        {
            ManagedChanged(s);
            return true;
        }
        if (batchManager != s.batchManager)
        {
            BatchManagerChanged(s);
            return true;
        }
        if (drawLayer != s.drawLayer)
        {
            DrawLayerChanged(s);
            return true;
        }
        if (GeometryDiffers(s))
            return true;
        FollowScreenPlacement(s);
        if (hiddenAtStart == s.hiddenAtStart)
            return false;
        s.Hide(s.hiddenAtStart);
        return true;
    }

    private bool GeometryDiffers(SpriteRoot s)
    {
        return plane != s.plane || winding != s.winding || width != s.width || height != s.height ||
               uvPixelOffset != s.uvPixelOffset || anchor != s.anchor || offset != s.offset ||
               color.r != s.color.r || color.g != s.color.g || color.b != s.color.b || color.a != s.color.a ||
               pixelPerfect != s.pixelPerfect || autoResize != s.autoResize || viewCamera != s.viewCamera;
    }

    private void FollowScreenPlacement(SpriteRoot s)
    {
        if (screenPlaced != s.screenPlaced)
        {
            s.UpdateScreenPosition();
            screenPlaced = s.screenPlaced;
        }
        if (screenPosition != s.screenPosition)
        {
            s.UpdateScreenPosition();
            screenPosition = s.screenPosition;
        }
        if (!screenPlacement.Equals(s.screenPlacement) && s.screenPlaced)
        {
            s.UpdateScreenPosition();
            screenPlacement.Copy(s.screenPlacement);
        }
    }

    // A pixel-perfect sprite also follows its frame's size.
    public virtual bool Validate(SpriteRoot s)
    {
        if (s.pixelPerfect)
            s.autoResize = true;
        return true;
    }

    public virtual void Mirror(SpriteRoot s)
    {
        managed = s.managed;
        batchManager = s.batchManager;
        drawLayer = s.drawLayer;
        plane = s.plane;
        winding = s.winding;
        width = s.width;
        height = s.height;
        uvPixelOffset = s.uvPixelOffset;
        anchor = s.anchor;
        offset = s.offset;
        color = s.color;
        pixelPerfect = s.pixelPerfect;
        autoResize = s.autoResize;
        viewCamera = s.viewCamera;
        screenPlaced = s.screenPlaced;
        screenPosition = s.screenPosition;
        screenPlacement.Copy(s.screenPlacement);
        hiddenAtStart = s.hiddenAtStart;
    }
}
