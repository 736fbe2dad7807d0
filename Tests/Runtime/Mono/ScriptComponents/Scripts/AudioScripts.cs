using System;
using System.Globalization;
using OxbelEngine;

// Drives animation curves and audio sources from a script; each probe answers with a text that the C++ tests
// compare.
public static class AudioProbe
{
    private static string F(float value)
    {
        return value.ToString("0.###", CultureInfo.InvariantCulture);
    }

    private static string Raise(Action action)
    {
        try
        {
            action();
            return "no exception";
        }
        catch (Exception e)
        {
            return e.GetType().Name + ":" + e.Message;
        }
    }

    public static string Curves()
    {
        AnimationCurve linear = AnimationCurve.Linear(0.0f, 0.0f, 2.0f, 1.0f);
        AnimationCurve curve = new AnimationCurve();
        string empty = F(curve.Evaluate(3.0f));
        int first = curve.AddKey(1.0f, 4.0f);
        int same = curve.AddKey(1.0f, 9.0f);
        int early = curve.AddKey(new Keyframe(0.0f, 0.0f, 0.0f, 0.0f));
        int moved = curve.MoveKey(0, new Keyframe(2.0f, 8.0f, 0.0f, 0.0f));
        curve.postWrapMode = WrapMode.Loop;
        curve.preWrapMode = WrapMode.Once;
        Keyframe[] keys = curve.keys;
        AnimationCurve copy = new AnimationCurve(keys);
        curve.RemoveKey(0);
        return F(linear.Evaluate(0.5f)) + "|" + F(linear.Evaluate(1.0f)) + "|" + empty + "|" + first + "|" + same +
               "|" + early + "|" + moved + "|" + curve.postWrapMode + "|" + curve.preWrapMode + "|" + keys.Length +
               "|" + copy.length + "|" + curve.length + "|" + Raise(delegate { curve.RemoveKey(5); }) + "|" +
               Raise(delegate { Keyframe k = curve[-1]; }) + "|" + F(AnimationCurve.EaseInOut(0, 0, 1, 1).Evaluate(0.5f));
    }

    public static string Sources(AudioSource source, AudioClip clip)
    {
        source.clip = clip;
        source.volume = 2.0f;
        string clamped = F(source.volume);
        source.volume = 0.8f;
        source.pitch = -5.0f;
        string pitch = F(source.pitch);
        source.pitch = 1.0f;
        source.PlayOneShot(clip, 0.5f);
        source.PlayOneShot(null);
        string oneShotOnly = source.isPlaying.ToString();
        source.Play(44100);
        string scheduled = source.isPlaying.ToString();
        return clamped + "|" + pitch + "|" + oneShotOnly + "|" + scheduled + "|" + (source.clip == clip) + "|" +
               F(clip.length);
    }

    public static string Stop(AudioSource source)
    {
        source.Stop();
        source.playOnAwake = false;
        source.clip = null;
        return source.isPlaying + "|" + (source.clip == null);
    }
}
