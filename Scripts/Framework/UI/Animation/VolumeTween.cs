using OxbelEngine;

// Fades an audio source's volume.
public class VolumeTween : AudioTween
{
    public VolumeTween()
    {
        kind = ANIM_TYPE.VolumeTween;
    }

    public static VolumeTween Begin(AudioSource source, VALUE_MODE mode, float from, float value, EasingFunction curve,
                             float duration, float delay, VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<VolumeTween>(ANIM_TYPE.VolumeTween, source, mode, from, value, curve, duration, delay, started, finished);
    }

    public static VolumeTween Begin(AudioSource source, VALUE_MODE mode, float value, EasingFunction curve, float duration,
                             float delay, VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<VolumeTween>(ANIM_TYPE.VolumeTween, source, mode, source.volume, value, curve, duration, delay, started,
                           finished);
    }

    protected override float ReadValue(AudioSource from)
    {
        return from.volume;
    }

    protected override void WriteValue(float value)
    {
        subject.volume = value;
    }
}
