using System.Text;
using OxbelEngine;

// An atlas sprite without a mesh for the animated-sprite tests: it logs "<name><u>" when it shows another frame
// than before or the first frame after being hidden (frame k of a probe animation has u = k), "<name>:hide" and
// ":show", and "<name>:end" from its end listener.
public class LoggingAtlasSprite : AtlasSprite
{
    private float m_Shown = -1;

    public override void Awake()
    {
        frameAnims = BuildAnimations(animationDefs);
    }

    public override void Start()
    {
        if (autoPlayAtStart && startAnimIndex < frameAnims.Length)
            Play(startAnimIndex);
    }

    public override void UpdateUVs()
    {
        if (frameInfo.uvs.x == m_Shown)
            return;
        m_Shown = frameInfo.uvs.x;
        ScriptLog.Add(name + Show.F(m_Shown));
    }

    public override void Hide(bool hide)
    {
        base.Hide(hide);
        if (hide)
            m_Shown = -1;
        ScriptLog.Add(name + (hide ? ":hide" : ":show"));
    }

    public void LogEnds()
    {
        SetAnimEndListener(delegate(SpriteBase s) { ScriptLog.Add(s.name + ":end"); });
    }

    public void Stopped()
    {
        ScriptLog.Add(name + (IsAnimating() ? " animating" : " idle"));
    }
}

public static class AnimatedSpriteProbe
{
    // An animation of count frames at ten frames a second; frame k shows u = k.
    public static SpriteAnimationDef Def(string name, int count, int repeat, bool backAndForth, int endAction)
    {
        SpriteAnimationDef def = new SpriteAnimationDef(name);
        def.layouts = new SpriteFrameLayout[count];
        for (int k = 0; k < count; ++k)
        {
            def.layouts[k] = new SpriteFrameLayout();
            def.layouts[k].uvs = new Rect(k, 0, 1, 1);
        }
        def.repeatCount = repeat;
        def.backAndForth = backAndForth;
        def.framesPerSecond = 10;
        def.endAction = endAction;
        return def;
    }

    // A sprite of its own object with the animations; the first object of that name when it exists.
    public static LoggingAtlasSprite Make(string name, params SpriteAnimationDef[] defs)
    {
        GameObject holder = ProbeScene.Make(name);
        holder.active = false;
        LoggingAtlasSprite sprite = (LoggingAtlasSprite)holder.AddComponent(typeof(LoggingAtlasSprite));
        sprite.animationDefs = defs;
        holder.active = true;
        sprite.LogEnds();
        return sprite;
    }

    public static LoggingAtlasSprite Find(string name)
    {
        GameObject holder = ProbeScene.Find(name);
        return holder != null ? (LoggingAtlasSprite)holder.GetComponent(typeof(LoggingAtlasSprite)) : null;
    }

    // A sprite s with one animation of that many frames, repeat count and end action, played.
    public static void Play(int frames, int repeat, int endAction)
    {
        LoggingAtlasSprite sprite = Make("s", Def("walk", frames, repeat, false, endAction));
        sprite.Play(0);
    }

    // Two animations, "Idle" (2 frames, loops) then "Jump" (3 frames, end action 2: back to Idle).
    public static void PlayJump()
    {
        LoggingAtlasSprite sprite = Make("s", Def("Idle", 2, -1, false, 0), Def("Jump", 3, 0, false, 2));
        sprite.Play("Jump");
    }

    public static string OneFrameAnimation()
    {
        LoggingAtlasSprite sprite = Make("one", Def("still", 1, 0, false, 0));
        sprite.Play(0);
        return ScriptLog.Drain() + " animating " + sprite.IsAnimating();
    }

    public static string FrameRates()
    {
        SpriteAnimationDef zero = Def("zero", 2, 0, false, 0);
        zero.framesPerSecond = 0;
        SpriteAnimationDef negative = Def("negative", 2, 0, false, 0);
        negative.framesPerSecond = -3;
        LoggingAtlasSprite sprite = Make("r", zero, negative);
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < 2; ++i)
        {
            sprite.Play(i);
            text.Append(sprite.Playing.framerate.ToString(System.Globalization.CultureInfo.InvariantCulture)).Append(' ');
        }
        ScriptLog.Drain();
        sprite.StopPlaying();
        return text.ToString().Trim();
    }

    // Names are found whatever their case; bad indices and names are reported and change nothing.
    public static string Lookups()
    {
        LoggingAtlasSprite sprite = Make("l", Def("Idle", 2, -1, false, 0), Def("Jump", 3, 0, false, 0));
        StringBuilder text = new StringBuilder();
        text.Append(sprite.GetStateIndex("jUMP")).Append(' ').Append(sprite.GetStateIndex("run")).Append(' ');
        text.Append(sprite.FindAnim("jump") == null).Append(' ');
        sprite.Play("Idle");
        sprite.Play(-1);
        sprite.Play(2);
        sprite.Play("Run");
        text.Append(sprite.Playing.name).Append(' ').Append(sprite.IsAnimating());
        ScriptLog.Drain();
        sprite.StopPlaying();
        return text.ToString();
    }

    public static void PlayUnlessPlaying(string name)
    {
        Find("s").PlayUnlessPlaying(name);
    }

    public static void JumpTo(int frame)
    {
        Find("s").JumpToFrame(frame);
    }

    public static string Exists(string name)
    {
        return (ProbeScene.Find(name) != null).ToString();
    }
}

public static class SuperSpriteProbe
{
    // Sprites a and b with a two-frame animation "go" (b's ends at once: 1 frame when single), played in that
    // order by one sequence; it starts playing at the next frame.
    public static void Make(int repeat, bool backAndForth, int endAction)
    {
        LoggingAtlasSprite a = AnimatedSpriteProbe.Make("a", AnimatedSpriteProbe.Def("go", 2, 0, false, 0));
        LoggingAtlasSprite b = AnimatedSpriteProbe.Make("b", AnimatedSpriteProbe.Def("go", 2, 0, false, 0));
        SuperSpriteAnim sequence = new SuperSpriteAnim();
        sequence.name = "seq";
        sequence.repeatCount = repeat;
        sequence.backAndForth = backAndForth;
        sequence.endAction = (SuperSpriteAnim.ANIM_END_ACTION)endAction;
        sequence.entries = new SuperSpriteEntry[] { Entry(a, "go"), Entry(b, "go"), Entry(null, "go") };
        GameObject holder = ProbeScene.Make("super");
        SuperSprite super = (SuperSprite)holder.AddComponent(typeof(SuperSprite));
        super.sequences = new SuperSpriteAnim[] { sequence };
        super.autoPlay = true;
        super.SetFinishedCallback(delegate(SuperSprite s) { ScriptLog.Add("super:done"); });
    }

    private static SuperSpriteEntry Entry(AnimatedSpriteBase target, string clip)
    {
        SuperSpriteEntry entry = new SuperSpriteEntry();
        entry.target = target;
        entry.clipName = clip;
        return entry;
    }

    public static void Hide(bool hide)
    {
        ((SuperSprite)ProbeScene.Find("super").GetComponent(typeof(SuperSprite))).SetHidden(hide);
    }
}
