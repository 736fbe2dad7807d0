using OxbelEngine;

// Scales an object locally; in Delta mode the value is a factor: from (1,1,1) by (2,2,2) ends at (2,2,2).
public class ScaleTween : TransformTween
{
    public ScaleTween()
    {
        kind = ANIM_TYPE.ScaleTween;
    }

    public static ScaleTween Begin(GameObject target, VALUE_MODE mode, Vector3 from, Vector3 value, EasingFunction curve,
                             float duration, float delay, VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<ScaleTween>(ANIM_TYPE.ScaleTween, target, mode, from, value, curve, duration, delay, started, finished);
    }

    public static ScaleTween Begin(GameObject target, VALUE_MODE mode, Vector3 value, EasingFunction curve, float duration,
                             float delay, VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<ScaleTween>(ANIM_TYPE.ScaleTween, target, mode, value, curve, duration, delay, started, finished);
    }

    protected override Vector3 ReadValue(GameObject from)
    {
        return from.transform.localScale;
    }

    protected override void WriteValue(Vector3 value)
    {
        subjectTransform.localScale = value;
    }

    // Delta mode multiplies: the change is start * factor - start. A wrap adds this change again, so 1 by 2
    // repeats through 2, 3, 4.
    protected override Vector3 DeltaFor(Vector3 from, Vector3 value)
    {
        return valueMode == VALUE_MODE.Delta ? Vector3.Scale(from, value) - from : value - from;
    }
}
