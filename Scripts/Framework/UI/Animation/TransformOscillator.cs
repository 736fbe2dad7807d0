using OxbelEngine;

// A kind that shakes, punches or wobbles one local transform value around a rest value (the start) and puts it
// back there when it finishes. It uses no easing and no value mode; negative amplitudes (and oscillation counts)
// stand for a random value between 1 and their size, drawn once at set-up.
public abstract class TransformOscillator : VuAnimation
{
    // Which local value the kind moves.
    protected enum Channel
    {
        Position,
        Scale,
        Rotation,
    }

    protected GameObject subject;
    protected Transform subjectTransform;
    // The rest value.
    protected Vector3 start;
    // The amplitude per axis, in the value's units (degrees for rotations).
    protected Vector3 magnitude;
    // The value written in the current frame.
    protected Vector3 current;
    private readonly Channel m_Channel;

    protected TransformOscillator(ANIM_TYPE type, Channel channel, bool alternates)
    {
        kind = type;
        m_Channel = channel;
        alternate = alternates;
    }

    public override object GetTarget()
    {
        return subject;
    }

    protected override bool HasSubject()
    {
        return Exists(subjectTransform);
    }

    // Fraction of the pass, 0 at its start.
    protected float Progress
    {
        get { return elapsed / passLength; }
    }

    protected Vector3 ReadLocal(GameObject holder)
    {
        Transform t = holder.transform;
        switch (m_Channel)
        {
        case Channel.Position: return t.localPosition;
        case Channel.Scale: return t.localScale;
        default: return t.localEulerAngles;
        }
    }

    protected void WriteLocal(Vector3 value)
    {
        switch (m_Channel)
        {
        case Channel.Position: subjectTransform.localPosition = value; break;
        case Channel.Scale: subjectTransform.localScale = value; break;
        default: subjectTransform.localEulerAngles = value; break;
        }
    }

    // Moves the subject to its rest value and stores what every oscillator shares; the caller then stores its
    // own values and calls Launch.
    protected void Prepare(GameObject target, Vector3 rest, Vector3 amplitude, bool randomizeNegatives)
    {
        subject = target;
        subjectTransform = target.transform;
        start = rest;
        WriteLocal(start);
        magnitude = randomizeNegatives ? RandomizeNegatives(amplitude) : amplitude;
        valueMode = VALUE_MODE.Delta;
    }

    protected void Launch(float duration, float delay, VuAnimationCallback started, VuAnimationCallback finished)
    {
        SetTiming(duration, delay, started, finished);
        ResetTimers();
        VuAnimationPump.SharedPump.Enqueue(this);
    }

    public override void Finish()
    {
        if (HasSubject())
            WriteLocal(start);
        base.Finish();
    }

    protected static Vector3 RandomizeNegatives(Vector3 v)
    {
        return new Vector3(RandomizeNegative(v.x), RandomizeNegative(v.y), RandomizeNegative(v.z));
    }

    protected static float RandomizeNegative(float value)
    {
        return value < 0.0F ? Random.Range(1.0F, -value) : value;
    }
}
