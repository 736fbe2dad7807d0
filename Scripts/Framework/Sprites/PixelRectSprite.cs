using OxbelEngine;

// A sprite that shows one rectangle of its texture, given in texels: its lower-left corner and its size.
public class PixelRectSprite : SpriteRoot
{
    public Vector2 lowerLeftPixel;
    public Vector2 pixelDimensions;

    public static PixelRectSprite Create(string objectName, Vector3 position)
    {
        return Create(objectName, position, Quaternion.identity);
    }

    public static PixelRectSprite Create(string objectName, Vector3 position, Quaternion rotation)
    {
        return (PixelRectSprite)AddToNewObject(typeof(PixelRectSprite), objectName, position, rotation);
    }

    public override void Awake()
    {
        base.Awake();
        RefreshMeshObject();
    }

    public override void SetState(int index)
    {
    }

    public override int GetStateIndex(string stateName)
    {
        return -1;
    }

    public override Vector2 GetDefaultPixelSize(AssetPathLookup pathLookup, AssetLoader loader)
    {
        return pixelDimensions;
    }

    public override void InitUVs()
    {
        uvRect = PixelRectToUVRect(lowerLeftPixel, pixelDimensions);
        frameInfo.uvs = uvRect;
    }

    public override void Copy(SpriteRoot s)
    {
        base.Copy(s);
        PixelRectSprite other = s as PixelRectSprite;
        if (other == null)
            return;
        lowerLeftPixel = other.lowerLeftPixel;
        pixelDimensions = other.pixelDimensions;
        ShowCopiedPixelRect(other);
    }

    public void Configure(float w, float h, Vector2 lowerLeft, Vector2 dimensions)
    {
        Configure(w, h, lowerLeft, dimensions, spriteMesh != null ? spriteMesh.material : null);
    }

    public void Configure(float w, float h, Vector2 lowerLeft, Vector2 dimensions, Material material)
    {
        width = w;
        height = h;
        lowerLeftPixel = lowerLeft;
        pixelDimensions = dimensions;
        HandMaterialToOwnMesh(material);
        RefreshMeshObject();
    }

    public void SetPixelOrigin(Vector2 lowerLeft)
    {
        lowerLeftPixel = lowerLeft;
        ApplyPixelOrigin(lowerLeft, pixelDimensions);
    }

    public void SetPixelOrigin(int x, int y)
    {
        SetPixelOrigin(new Vector2(x, y));
    }

    public void SetPixelSize(Vector2 dimensions)
    {
        pixelDimensions = dimensions;
        ApplyPixelSize(dimensions);
    }

    public void SetPixelSize(int w, int h)
    {
        SetPixelSize(new Vector2(w, h));
    }

    protected override SpriteRootMirror MakeMirror()
    {
        return new PixelRectSpriteSnapshot();
    }
}
