using OxbelEngine;

// Bends an audio source's pitch.
public class PitchTween : AudioTween
{
    public PitchTween()
    {
        kind = ANIM_TYPE.PitchTween;
    }

    public static PitchTween Begin(AudioSource source, VALUE_MODE mode, float from, float value, EasingFunction curve,
                             float duration, float delay, VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<PitchTween>(ANIM_TYPE.PitchTween, source, mode, from, value, curve, duration, delay, started, finished);
    }

    public static PitchTween Begin(AudioSource source, VALUE_MODE mode, float value, EasingFunction curve, float duration,
                             float delay, VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<PitchTween>(ANIM_TYPE.PitchTween, source, mode, source.pitch, value, curve, duration, delay, started,
                           finished);
    }

    protected override float ReadValue(AudioSource from)
    {
        return from.pitch;
    }

    protected override void WriteValue(float value)
    {
        subject.pitch = value;
    }
}
