using OxbelEngine;

// A tween of one setting of an audio source. A source runs one tween of a kind at a time.
public abstract class AudioTween : VuTween<AudioSource, float>
{
    protected AudioTween()
    {
        alternate = false;
    }

    protected override bool StopsRivals
    {
        get { return true; }
    }

    protected override bool FindSubject(GameObject holder, out AudioSource found)
    {
        found = holder.audio;
        return found != null;
    }

    protected override float Add(float a, float b)
    {
        return a + b;
    }

    protected override float Subtract(float a, float b)
    {
        return a - b;
    }

    protected override float Eased()
    {
        return Ease(start, delta);
    }

    protected override float FirstValue(ElementParams parameters)
    {
        return parameters.amount;
    }

    protected override float EndValue(ElementParams parameters)
    {
        return parameters.endAmount;
    }

    // An animation of the kind from the pump's pool.
    protected static T Begin<T>(VuAnimation.ANIM_TYPE type, AudioSource source, VALUE_MODE mode, float from,
                                float value, EasingFunction curve, float duration, float delay,
                                VuAnimationCallback started, VuAnimationCallback finished) where T : AudioTween
    {
        T tween = Take<T>(type);
        tween.Setup(source, mode, from, value, curve, duration, delay, started, finished);
        return tween;
    }
}
