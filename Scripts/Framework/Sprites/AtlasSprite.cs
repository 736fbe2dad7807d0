using OxbelEngine;

// The plain animated sprite: its animations are cut from a texture atlas and it shows their frames.
public class AtlasSprite : AnimatedSpriteBase
{
    public SpriteAnimationDef[] animationDefs;

    public override SpriteAnimationDef[] AnimationDefs
    {
        get { return animationDefs; }
        set { animationDefs = value; }
    }

    public override void Awake()
    {
        if (animationDefs == null)
            animationDefs = new SpriteAnimationDef[0];
        base.Awake();
        RefreshMeshObject();
    }
}
