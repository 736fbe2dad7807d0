using OxbelEngine;

// A kind that moves one value (V) of one subject (S) from a start to an end through an easing curve, component by
// component. The value kinds say how to find, read and write the value and how to do arithmetic on it; the
// set-up, the start from a transition element, the repeat rules and the end are shared here. After every set-up
// and wrap, end = start + delta.
public abstract class VuTween<S, V> : VuAnimation where S : Object where V : struct
{
    protected S subject;
    protected V start;
    protected V delta;
    protected V end;
    // The value written in the current frame.
    protected V current;

    public override object GetTarget()
    {
        return subject;
    }

    protected override bool HasSubject()
    {
        return Exists(subject);
    }

    // The subject of this kind on the object; false when it has none.
    protected abstract bool FindSubject(GameObject holder, out S found);
    protected abstract V ReadValue(S from);
    protected abstract void WriteValue(V value);
    protected abstract V Add(V a, V b);
    protected abstract V Subtract(V a, V b);
    // Each component eased at the current time from start by delta.
    protected abstract V Eased();
    // The element's value, and its end value in StartEnd mode.
    protected abstract V FirstValue(ElementParams parameters);
    protected abstract V EndValue(ElementParams parameters);

    // The colour and audio kinds run one animation of their kind per subject at a time.
    protected virtual bool StopsRivals
    {
        get { return false; }
    }

    // The change over one pass for a value given in the current mode.
    protected virtual V DeltaFor(V from, V value)
    {
        return valueMode == VALUE_MODE.Delta ? value : Subtract(value, from);
    }

    protected virtual void Bind(S found)
    {
        subject = found;
    }

    public override bool StartFromParams(GameObject holder, ElementParams parameters)
    {
        S found;
        if (!FindSubject(holder, out found))
            return false;
        TakeFlags(parameters);
        EasingFunction curve = EasingFor(parameters.easingType);
        VuAnimationCallback finished = TransitionCallback(parameters);
        V from = parameters.valueMode == VALUE_MODE.StartEnd ? FirstValue(parameters) : ReadValue(found);
        V value = parameters.valueMode == VALUE_MODE.StartEnd ? EndValue(parameters) : FirstValue(parameters);
        Setup(found, parameters.valueMode, from, value, curve, parameters.duration, parameters.delay, null, finished);
        return true;
    }

    public void Setup(S target, VALUE_MODE mode, V from, V value, EasingFunction curve, float duration, float delay,
                      VuAnimationCallback startedCallback, VuAnimationCallback finishedCallback)
    {
        Bind(target);
        start = from;
        valueMode = mode;
        delta = DeltaFor(from, value);
        end = Add(start, delta);
        easing = curve;
        SetTiming(duration, delay, startedCallback, finishedCallback);
        ResetTimers();
        VuAnimationPump pump = VuAnimationPump.SharedPump;
        // A rival of this kind on the subject jumps to its end in Delta mode and stays where it is otherwise.
        if (StopsRivals)
            pump.StopKind(subject, kind, mode == VALUE_MODE.Delta);
        pump.Enqueue(this);
        if (mode == VALUE_MODE.StartEnd && delay == 0.0F && HasSubject())
            WriteValue(start);
    }

    // The same from the subject's current value.
    public void Setup(S target, VALUE_MODE mode, V value, EasingFunction curve, float duration, float delay,
                      VuAnimationCallback startedCallback, VuAnimationCallback finishedCallback)
    {
        Setup(target, mode, ReadValue(target), value, curve, duration, delay, startedCallback, finishedCallback);
    }

    public override void ApplyValue()
    {
        current = Eased();
        WriteValue(current);
    }

    public override void Finish()
    {
        if (HasSubject())
            WriteValue(end);
        base.Finish();
    }

    // A wrapping Delta pass goes on from where the last one ended, unless every pass repeats from the start.
    public override void OnWrap()
    {
        if (valueMode != VALUE_MODE.Delta || repeatFromStart)
            return;
        start = end;
        end = Add(start, delta);
    }

    // Plays the pass again from the beginning without the started callback; a Delta tween starts from the
    // subject's value now.
    protected void Replay()
    {
        if (!HasSubject())
            return;
        timeDirection = 1.0F;
        elapsed = 0.0F;
        remainingDelay = startDelay;
        if (valueMode == VALUE_MODE.Delta)
        {
            start = ReadValue(subject);
            end = Add(start, delta);
        }
        VuAnimationPump.SharedPump.Enqueue(this);
    }

    protected float Ease(float from, float change)
    {
        return easing(elapsed, from, change, passLength);
    }

    // An animation of the kind from the pump's pool.
    protected static T Take<T>(VuAnimation.ANIM_TYPE type) where T : VuAnimation
    {
        return (T)VuAnimationPump.SharedPump.Acquire(type);
    }
}
