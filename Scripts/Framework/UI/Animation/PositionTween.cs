using OxbelEngine;

// Moves an object's local position.
public class PositionTween : TransformTween
{
    public PositionTween()
    {
        kind = ANIM_TYPE.PositionTween;
    }

    public static PositionTween Begin(GameObject target, VALUE_MODE mode, Vector3 from, Vector3 value, EasingFunction curve,
                             float duration, float delay, VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<PositionTween>(ANIM_TYPE.PositionTween, target, mode, from, value, curve, duration, delay, started, finished);
    }

    public static PositionTween Begin(GameObject target, VALUE_MODE mode, Vector3 value, EasingFunction curve, float duration,
                             float delay, VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<PositionTween>(ANIM_TYPE.PositionTween, target, mode, value, curve, duration, delay, started, finished);
    }

    protected override Vector3 ReadValue(GameObject from)
    {
        return from.transform.localPosition;
    }

    protected override void WriteValue(Vector3 value)
    {
        subjectTransform.localPosition = value;
    }
}
