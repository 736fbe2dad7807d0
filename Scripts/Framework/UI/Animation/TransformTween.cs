using OxbelEngine;

// A tween of one local transform value (position, scale or Euler angles), axis by axis. Euler angles ease in
// degrees without wrapping: 0 to 270 turns 270 degrees.
public abstract class TransformTween : VuTween<GameObject, Vector3>
{
    protected Transform subjectTransform;

    protected override bool HasSubject()
    {
        return Exists(subjectTransform);
    }

    protected override void Bind(GameObject found)
    {
        subject = found;
        subjectTransform = found.transform;
    }

    protected override bool FindSubject(GameObject holder, out GameObject found)
    {
        found = holder;
        return true;
    }

    protected override Vector3 Add(Vector3 a, Vector3 b)
    {
        return a + b;
    }

    protected override Vector3 Subtract(Vector3 a, Vector3 b)
    {
        return a - b;
    }

    protected override Vector3 Eased()
    {
        return new Vector3(Ease(start.x, delta.x), Ease(start.y, delta.y), Ease(start.z, delta.z));
    }

    protected override Vector3 FirstValue(ElementParams parameters)
    {
        return parameters.vector;
    }

    protected override Vector3 EndValue(ElementParams parameters)
    {
        return parameters.endVector;
    }

    public void Restart()
    {
        Replay();
    }

    // An animation of the kind from the pump's pool, set up from the subject's current value.
    protected static T Begin<T>(VuAnimation.ANIM_TYPE type, GameObject target, VALUE_MODE mode, Vector3 value,
                                EasingFunction curve, float duration, float delay, VuAnimationCallback started,
                                VuAnimationCallback finished) where T : TransformTween
    {
        T tween = Take<T>(type);
        tween.Setup(target, mode, value, curve, duration, delay, started, finished);
        return tween;
    }

    protected static T Begin<T>(VuAnimation.ANIM_TYPE type, GameObject target, VALUE_MODE mode, Vector3 from,
                                Vector3 value, EasingFunction curve, float duration, float delay,
                                VuAnimationCallback started, VuAnimationCallback finished) where T : TransformTween
    {
        T tween = Take<T>(type);
        tween.Setup(target, mode, from, value, curve, duration, delay, started, finished);
        return tween;
    }
}
