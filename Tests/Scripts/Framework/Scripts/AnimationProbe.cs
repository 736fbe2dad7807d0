using System.Collections.Generic;
using OxbelEngine;

// Drives the animation pump and the animation kinds; the C++ tests run the frames in between.
public static class AnimationProbe
{
    private static Dictionary<string, CountingAnimation> s_Counters = new Dictionary<string, CountingAnimation>();
    private static VuAnimation s_Pooled;

    private static EasingFunction Linear
    {
        get { return VuAnimation.EasingFor(INTERP_TYPE.Linear); }
    }

    public static string EnsurePump()
    {
        VuAnimationPump.SharedPump.EnsurePumping();
        return "";
    }

    // Stops what the probes left running and destroys their objects.
    public static string Cleanup()
    {
        foreach (CountingAnimation counter in s_Counters.Values)
            if (VuAnimationPump.IsCreated)
                VuAnimationPump.SharedPump.StopOne(counter, false);
        s_Counters.Clear();
        ProbeScene.Clear();
        return "";
    }

    public static string Count(string label, float duration, float delay, bool backAndForth, bool delayRepeats)
    {
        CountingAnimation counter = new CountingAnimation(label);
        s_Counters[label] = counter;
        counter.Play(duration, delay, backAndForth, delayRepeats);
        return "";
    }

    public static string Fail(string label)
    {
        s_Counters[label].failOnApply = true;
        return "";
    }

    public static string Stop(string label, bool finish)
    {
        return VuAnimationPump.SharedPump.StopOne(s_Counters[label], finish).ToString();
    }

    public static string Running()
    {
        return VuAnimationPump.RunningCount.ToString();
    }

    public static string DestroyPump()
    {
        Object.DestroyImmediate(VuAnimationPump.SharedPump.gameObject);
        return VuAnimationPump.IsCreated.ToString();
    }

    public static string LevelLoaded()
    {
        VuAnimationPump.SharedPump.gameObject.SendMessage("OnLevelWasLoaded", 3);
        return VuAnimationPump.RunningCount.ToString();
    }

    public static string SetTimeScale(float scale)
    {
        Time.timeScale = scale;
        return "";
    }

    public static string CreateKind(int type)
    {
        VuAnimation made = VuAnimationPump.SharedPump.CreateKind((VuAnimation.ANIM_TYPE)type);
        return made != null ? made.GetType().Name + " " + (int)made.Kind + " " + made.alternate : "none";
    }

    // The local position, scale and Euler angles of a probe object.
    public static string Local(string name)
    {
        Transform t = ProbeScene.Find(name).transform;
        return Show.V(t.localPosition) + Show.V(t.localScale) + Show.V(t.localEulerAngles);
    }

    public static string Slide(string name, float x, float duration, float delay)
    {
        GameObject subject = ProbeScene.Find(name) ?? ProbeScene.Make(name);
        PositionTween.Begin(subject, VALUE_MODE.Target, new Vector3(x, 0, 0), Linear, duration, delay, null,
                            ProbeScene.Logger(name));
        return "";
    }

    public static string Turn(float z)
    {
        RotationTween.Begin(ProbeScene.Make("turn"), VALUE_MODE.Target, new Vector3(0, 0, z), Linear, 1, 0, null,
                            ProbeScene.Logger("turn"));
        return "";
    }

    // Scales by a factor of 2 in Delta mode, once, or for ever wrapping every second.
    public static string Grow(bool repeating)
    {
        ScaleTween grow = ScaleTween.Begin(ProbeScene.Make(repeating ? "grow forever" : "grow"), VALUE_MODE.Delta,
                                           new Vector3(2, 2, 2), Linear, repeating ? -1 : 1, 0, null,
                                           ProbeScene.Logger("grow"));
        grow.alternate = false;
        return "";
    }

    private static readonly string[] kOscillators = {
        "PositionPunch", "ScalePunch", "RotationPunch", "PositionJitter",
        "PositionWobble", "RotationWobble", "PositionShake", "RotationShake",
    };

    // Every oscillating kind on an object of its name, resting at (1,2,3) in each value, for 0.75 s.
    public static string Oscillate()
    {
        Vector3 rest = new Vector3(1, 2, 3);
        Vector3 amplitude = new Vector3(-4, 2, 1);
        foreach (string kind in kOscillators)
        {
            GameObject subject = ProbeScene.Make(kind, rest);
            subject.transform.localScale = rest;
            subject.transform.localEulerAngles = rest;
        }
        PositionPunch.Begin(ProbeScene.Find("PositionPunch"), amplitude, 0.75F, 0, null, null);
        ScalePunch.Begin(ProbeScene.Find("ScalePunch"), amplitude, 0.75F, 0, null, null);
        RotationPunch.Begin(ProbeScene.Find("RotationPunch"), amplitude, 0.75F, 0, null, null);
        PositionJitter.Begin(ProbeScene.Find("PositionJitter"), amplitude, 0.75F, 0, null, null);
        PositionWobble.Begin(ProbeScene.Find("PositionWobble"), amplitude, new Vector3(1, 2, 3), 0.75F, 0, null, null);
        RotationWobble.Begin(ProbeScene.Find("RotationWobble"), amplitude, new Vector3(1, 2, 3), 0.75F, 0, null, null);
        PositionShake.Begin(ProbeScene.Find("PositionShake"), amplitude, 1.25F, 0.75F, 0, null, null);
        RotationShake.Begin(ProbeScene.Find("RotationShake"), amplitude, 1.25F, 0.75F, 0, null, null);
        return "";
    }

    // "rest" or "moved" for every oscillator, in order.
    public static string OscillatorStates()
    {
        string rest = Show.V(new Vector3(1, 2, 3));
        string states = "";
        foreach (string kind in kOscillators)
        {
            Transform t = ProbeScene.Find(kind).transform;
            Vector3 value = kind.StartsWith("Scale") ? t.localScale
                          : kind.StartsWith("Rotation") ? t.localEulerAngles : t.localPosition;
            states += (states.Length > 0 ? " " : "") + (Show.V(value) == rest ? "rest" : "moved");
        }
        return states;
    }

    // Two tints of one sprite: the second stops the first; the sprite's colour right after the second starts.
    public static string TintTwice(int mode)
    {
        SpriteRoot sprite = (SpriteRoot)ProbeScene.Make("tinted").AddComponent(typeof(PumpTestSprite));
        VALUE_MODE valueMode = (VALUE_MODE)mode;
        Color half = new Color(-0.5F, -0.5F, -0.5F, 0);
        SpriteColorTween.Begin(sprite, valueMode, valueMode == VALUE_MODE.Delta ? half : Color.black, Linear, 1, 0,
                               null, ProbeScene.Logger("first"));
        SpriteColorTween.Begin(sprite, valueMode, Color.red, Linear, 1, 0, null, ProbeScene.Logger("second"));
        return Show.C(sprite.color);
    }

    // A sprite text tinted to red over half a second.
    public static string TintText()
    {
        SpriteText text = (SpriteText)ProbeScene.Make("label").AddComponent(typeof(SpriteText));
        TextColorTween.Begin(text, VALUE_MODE.Target, Color.red, Linear, 0.5F, 0, null, ProbeScene.Logger("label tint"));
        return "";
    }

    public static string TextColor(string name)
    {
        return Show.C(((SpriteText)ProbeScene.Find(name).GetComponent(typeof(SpriteText))).color);
    }

    public static string SpriteColor(string name)
    {
        return Show.C(((SpriteRoot)ProbeScene.Find(name).GetComponent(typeof(SpriteRoot))).color);
    }

    // A tint, a scale and a clip player on objects that are destroyed before the next frame.
    public static string AnimateDoomed()
    {
        SpriteRoot sprite = (SpriteRoot)ProbeScene.Make("doomed tint").AddComponent(typeof(PumpTestSprite));
        SpriteColorTween.Begin(sprite, VALUE_MODE.Target, Color.red, Linear, 1, 0, null, ProbeScene.Logger("tint"));
        GameObject grown = ProbeScene.Make("doomed scale");
        ScaleTween.Begin(grown, VALUE_MODE.Target, new Vector3(3, 3, 3), Linear, 1, 0.5F, null,
                         ProbeScene.Logger("scale"));
        GameObject shaken = ProbeScene.Make("doomed shake");
        PositionShake.Begin(shaken, Vector3.one, 2, -1, 0, null, ProbeScene.Logger("shake"));
        Object.DestroyImmediate(sprite.gameObject);
        Object.DestroyImmediate(grown);
        Object.DestroyImmediate(shaken);
        return VuAnimationPump.RunningCount.ToString();
    }

    // A pitch bend to 2 on an audio source whose volume is 0.5.
    public static string BendPitch()
    {
        AudioSource source = (AudioSource)ProbeScene.Make("source").AddComponent(typeof(AudioSource));
        source.volume = 0.5F;
        PitchTween.Begin(source, VALUE_MODE.Target, 2, Linear, 0.5F, 0, null, ProbeScene.Logger("pitch"));
        return "";
    }

    public static string Source()
    {
        AudioSource source = (AudioSource)ProbeScene.Find("source").GetComponent(typeof(AudioSource));
        return Show.F(source.pitch) + " " + Show.F(source.volume);
    }

    public static string PlayClip(GameObject animated, float weight)
    {
        ClipPlayer.Begin(animated, "slide", weight, 0, 0, null, ProbeScene.Logger("clip"));
        return animated.animation.IsPlaying("slide").ToString();
    }

    // A zero-length tween; after a frame, whether the next one of its kind is the same object from the pool.
    public static string PoolReuse()
    {
        VuAnimation next = PositionTween.Begin(ProbeScene.Find("pooled") ?? ProbeScene.Make("pooled"),
                                               VALUE_MODE.Target, Vector3.one, Linear, 0, 0, null, null);
        bool reused = ReferenceEquals(next, s_Pooled);
        s_Pooled = next;
        return reused.ToString();
    }
}
