using System.Text;
using OxbelEngine;

// Grid-animated sprites on a texture of 257 x 129 texels, so that texel points 64 and 32 fall on UV quarters.
// Animations run at ten frames a second and are stepped by hand (StepAnim), one frame at a time; results show
// UV rectangles "(x,y,w,h)" and the animation playing.
public static class GridSpriteProbe
{
    // count cells of 32 x 32 texels in one row from the texture's top-left corner.
    private static GridFrameAnimation Cells(string name, int count, EndAction endAction)
    {
        GridFrameAnimation anim = new GridFrameAnimation();
        anim.name = name;
        anim.pixelCellSize = new Vector2(32, 32);
        anim.columns = count;
        anim.rows = 1;
        anim.totalCells = count;
        anim.framerate = 10;
        anim.endAction = endAction;
        return anim;
    }

    // Woken with its animations, showing the 32 x 16 texels whose lower-left corner is at (64, 32).
    private static GridAnimSprite Make(string name, params GridFrameAnimation[] animations)
    {
        GameObject holder = ProbeScene.Make(name);
        holder.active = false;
        GridAnimSprite sprite = (GridAnimSprite)holder.AddComponent(typeof(GridAnimSprite));
        sprite.SetTextureTexels(257, 129);
        sprite.animations = animations;
        sprite.lowerLeftPixel = new Vector2(64, 32);
        sprite.pixelDimensions = new Vector2(32, 16);
        holder.active = true;
        return sprite;
    }

    private static string Playing(GridAnimSprite sprite)
    {
        GridFrameAnimation current = sprite.GetCurrent();
        return (current != null ? current.name : "none") + (sprite.IsAnimating() ? "+" : "-") + " " +
               Show.R(sprite.GetUVs());
    }

    // The shown rectangle follows the texel rectangle: an empty one sits at its corner, a new size keeps the
    // corner and a new corner keeps the size.
    public static string TexelRectangle()
    {
        GridAnimSprite sprite = Make("grid");
        StringBuilder text = new StringBuilder(Show.R(sprite.GetUVs()));
        sprite.SetPixelSize(0, 0);
        text.Append(" empty ").Append(Show.R(sprite.GetUVs()));
        sprite.SetPixelSize(new Vector2(64, 32));
        text.Append(" sized ").Append(Show.R(sprite.GetUVs()));
        sprite.SetPixelOrigin(128, 0);
        text.Append(" moved ").Append(Show.R(sprite.GetUVs()));
        sprite.Configure(2, 1, new Vector2(0, 64), new Vector2(32, 32));
        text.Append(" configured ").Append(Show.R(sprite.GetUVs())).Append(' ').Append(sprite.width).Append('x')
            .Append(sprite.height).Append(' ').Append(Show.V(sprite.GetDefaultPixelSize(null, null)));
        return text.ToString();
    }

    // Walk (3 frames, stops on its last), Blink (2 frames, back to the still picture) and Pop (2 frames, destroys
    // its object), each step one frame.
    public static string Playback()
    {
        GridAnimSprite sprite = Make("grid", Cells("Walk", 3, EndAction.Stop),
                                     Cells("Blink", 2, EndAction.ShowStaticFrame));
        StringBuilder text = new StringBuilder();
        text.Append(sprite.GetStateIndex("bLiNk")).Append(' ').Append(sprite.GetStateIndex("Run")).Append(' ')
            .Append(sprite.FindAnim("blink") == null).Append(' ').Append(sprite.FindAnim("Blink").index);
        sprite.Play(0);
        text.Append(" | ").Append(Playing(sprite));
        sprite.StepAnim(0.1F);
        text.Append(" | ").Append(Playing(sprite));
        // Refused: an index equal to the number of animations, a name no animation bears.
        sprite.Play(2);
        sprite.Play("Run");
        text.Append(" | ").Append(Playing(sprite));
        sprite.PlayUnlessPlaying(0);
        sprite.PlayUnlessPlaying("Walk");
        text.Append(" | ").Append(Playing(sprite));
        sprite.StepAnim(0.1F);
        sprite.StepAnim(0.1F);
        text.Append(" | ").Append(Playing(sprite));
        sprite.PlayUnlessPlaying("Blink");
        text.Append(" | ").Append(Playing(sprite));
        sprite.StepAnim(0.1F);
        sprite.StepAnim(0.1F);
        text.Append(" | ").Append(Playing(sprite));
        sprite.PlayBackwards(0);
        text.Append(" | ").Append(Playing(sprite));
        sprite.StopPlaying();
        text.Append(" | ").Append(Playing(sprite));
        sprite.AppendAnimation(Cells("Extra", 1, EndAction.Stop));
        text.Append(" | ").Append(sprite.animations.Length).Append(' ').Append(sprite.animations[2].index);
        return text.ToString();
    }

    // Pop: two frames, then its object is destroyed; the completion delegate logs "ended <name>".
    public static string PlayToDestruction()
    {
        GridAnimSprite sprite = Make("popping", Cells("Pop", 2, EndAction.DestroyObject));
        sprite.SetAnimEndListener(delegate(SpriteBase s) { ScriptLog.Add("ended " + s.name); });
        sprite.Play(0);
        return Playing(sprite);
    }

    public static string Exists(string name)
    {
        return (GameObject.Find(name) != null).ToString();
    }

    // A copy takes the texel rectangle, the size and copies of the animations, cut against its own texture; a
    // sprite of another kind gives only the settings every sprite has.
    public static string Copies()
    {
        GridAnimSprite source = Make("source", Cells("Walk", 3, EndAction.Stop));
        source.width = 3;
        source.height = 2;
        source.SetPixelSize(64, 32);
        GridAnimSprite copy = Make("copy");
        copy.SetTextureTexels(513, 257);
        copy.Copy(source);
        StringBuilder text = new StringBuilder();
        text.Append(Show.V(copy.lowerLeftPixel)).Append(Show.V(copy.pixelDimensions)).Append(' ')
            .Append(copy.width).Append('x').Append(copy.height).Append(' ').Append(copy.animations.Length)
            .Append(' ').Append(copy.animations[0] != source.animations[0]).Append(' ')
            .Append(Show.R(copy.animations[0].GetFrame(1).uvs)).Append(' ')
            .Append(Show.R(source.animations[0].GetFrame(1).uvs));
        PixelRectSprite other = (PixelRectSprite)ProbeScene.Make("other").AddComponent(typeof(PixelRectSprite));
        other.lowerLeftPixel = new Vector2(1, 1);
        other.color = Color.red;
        copy.Copy(other);
        text.Append(" | ").Append(Show.V(copy.lowerLeftPixel)).Append(' ').Append(copy.animations.Length).Append(' ')
            .Append(Show.C(copy.color));
        GridAnimSprite made = GridAnimSprite.Create("made", new Vector3(1, 2, 3));
        text.Append(" | ").Append(made.name).Append(Show.V(made.transform.position));
        Object.DestroyImmediate(made.gameObject);
        return text.ToString();
    }
}
