using System.Collections.Generic;
using OxbelEngine;

// An atlas sprite with a still frame of its own, shown whenever no animation plays.
public class StillFrameSprite : AnimatedSpriteBase
{
    // The still frame's source texture for an atlas builder: its path (older data) and its identifier.
    public string stillTexturePath;
    public string stillTextureId;
    public SpriteFrameLayout stillLayout = new SpriteFrameLayout();
    public SpriteAnimationDef[] animationDefs;
    protected SPRITE_FRAME stillFrame = new SPRITE_FRAME(0);

    public override SpriteAnimationDef[] AnimationDefs
    {
        get { return animationDefs; }
        set { animationDefs = value; }
    }

    public static StillFrameSprite Create(string objectName, Vector3 position)
    {
        return Create(objectName, position, Quaternion.identity);
    }

    public static StillFrameSprite Create(string objectName, Vector3 position, Quaternion rotation)
    {
        return (StillFrameSprite)AddToNewObject(typeof(StillFrameSprite), objectName, position, rotation);
    }

    public override void Awake()
    {
        if (animationDefs == null)
            animationDefs = new SpriteAnimationDef[0];
        stillFrame = stillLayout.ToRecord();
        base.Awake();
        RefreshMeshObject();
    }

    // Always the still frame, whatever frame an animation showed last.
    public override void InitUVs()
    {
        frameInfo = stillFrame;
        uvRect = stillFrame.uvs;
    }

    public override void Copy(SpriteRoot s)
    {
        base.Copy(s);
        StillFrameSprite other = s as StillFrameSprite;
        if (other == null)
            return;
        stillFrame = other.stillFrame;
        if (pixelPerfect || autoResize)
            CalcSize();
        else
            SetSize(other.width, other.height);
        ApplyUVOffset();
    }

    public void AppendAnimation(SpriteFrameAnimation anim)
    {
        SpriteFrameAnimation[] grown = new SpriteFrameAnimation[frameAnims.Length + 1];
        frameAnims.CopyTo(grown, 0);
        grown[frameAnims.Length] = anim;
        frameAnims = grown;
    }

    // The definition of the default animation, or null when there is none.
    public override SpriteAnimationDef FirstAnimDef()
    {
        if (animationDefs == null || startAnimIndex >= animationDefs.Length)
            return null;
        return animationDefs[startAnimIndex];
    }

    public override SpriteFrameLayout FirstFrameLayout()
    {
        return stillLayout;
    }

    // Editing-tool support: the still texture's size for the still layout's scale; zero without a texture
    // identifier or with a zero scale.
    public override Vector2 GetDefaultPixelSize(AssetPathLookup pathLookup, AssetLoader loader)
    {
        if (string.IsNullOrEmpty(stillTextureId) || stillLayout.scaleFactor.x == 0 || stillLayout.scaleFactor.y == 0)
            return Vector2.zero;
        Texture2D texture = loader(pathLookup(stillTextureId), typeof(Texture2D)) as Texture2D;
        if (texture == null)
            return Vector2.zero;
        return new Vector2(texture.width / (2.0F * stillLayout.scaleFactor.x),
                           texture.height / (2.0F * stillLayout.scaleFactor.y));
    }

    public override void CollectAtlasInputs(AssetPathLookup idToPath, AssetLoader loader, AssetIdLookup pathToId)
    {
        List<Texture2D> textures = new List<Texture2D>();
        List<SpriteFrameLayout> layouts = new List<SpriteFrameLayout>();
        foreach (SpriteAnimationDef def in animationDefs ?? new SpriteAnimationDef[0])
            CollectFrames(def, idToPath, loader, pathToId, textures, layouts);
        if (stillTextureId != null && stillTextureId.Length > 1)
            stillTexturePath = idToPath(stillTextureId);
        else
            stillTextureId = pathToId(stillTexturePath);
        textures.Add(loader(stillTexturePath, typeof(Texture2D)) as Texture2D);
        layouts.Add(stillLayout);
        atlasTextures = textures.ToArray();
        atlasFrames = layouts.ToArray();
    }
}
