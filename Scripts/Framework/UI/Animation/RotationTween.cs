using OxbelEngine;

// Turns an object's local Euler angles, in degrees.
public class RotationTween : TransformTween
{
    public RotationTween()
    {
        kind = ANIM_TYPE.RotationTween;
    }

    public static RotationTween Begin(GameObject target, VALUE_MODE mode, Vector3 from, Vector3 value, EasingFunction curve,
                             float duration, float delay, VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<RotationTween>(ANIM_TYPE.RotationTween, target, mode, from, value, curve, duration, delay, started, finished);
    }

    public static RotationTween Begin(GameObject target, VALUE_MODE mode, Vector3 value, EasingFunction curve, float duration,
                             float delay, VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<RotationTween>(ANIM_TYPE.RotationTween, target, mode, value, curve, duration, delay, started, finished);
    }

    protected override Vector3 ReadValue(GameObject from)
    {
        return from.transform.localEulerAngles;
    }

    protected override void WriteValue(Vector3 value)
    {
        subjectTransform.localEulerAngles = value;
    }
}
