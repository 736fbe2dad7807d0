using OxbelEngine;

public delegate void VuAnimationCallback(VuAnimation animation);

// Eases from b by the change c over the duration d; t is the time into it. All in seconds or the value's unit.
public delegate float EasingFunction(float t, float b, float c, float d);

// One animation of a UI property (a colour, a transform value, a volume, a clip): the timing every kind shares
// (delay, duration, repetition back and forth or wrapping, callbacks), while the kinds say what is animated.
// VuAnimationPump owns every instance: it steps the running ones once a frame and pools the finished ones per
// kind, so one object serves many plays. Main thread only.
public abstract class VuAnimation : IVuLinkedItem<VuAnimation>
{
    // The kinds by number; the numbers are stored with every transition element.
    public enum ANIM_TYPE
    {
        ClipPlayer,
        SpriteColorTween,
        MaterialColorTween,
        TextColorTween,
        PositionTween,
        PositionPunch,
        PositionJitter,
        PositionWobble,
        PositionShake,
        ScaleTween,
        ScalePunch,
        RotationTween,
        RotationPunch,
        RotationShake,
        RotationWobble,
        VolumeTween,
        PitchTween,
    }

    // The owner's slot: a transition keeps its running-list node for this animation here.
    protected object m_Tag;
    protected VuAnimationCallback m_FinishedCallback;
    protected VuAnimationCallback m_StartedCallback;
    protected EasingFunction easing;
    protected VuAnimation prev;
    protected VuAnimation next;
    protected ANIM_TYPE kind;
    // Repeating animations run back and forth instead of wrapping.
    public bool alternate = true;
    // Every repeat waits the delay again instead of calling the started callback at once.
    public bool delayEachRepeat;
    // A repeating Delta-mode tween starts every pass from its first start instead of moving on.
    public bool repeatFromStart;
    // From Enqueue until finished, stopped or discarded.
    protected internal bool isPlaying;
    protected VALUE_MODE valueMode;
    // +1 forwards, -1 on the way back of a back-and-forth repeat.
    protected float timeDirection = 1.0F;
    // Seconds into the current pass, 0 to passLength.
    protected float elapsed;
    protected float remainingDelay;
    protected float startDelay;
    // Negative: repeats for ever, each pass as long as its magnitude.
    protected float durationSetting;
    protected float passLength;
    // On the pump's running list, or in a pool; kept by the pump alone.
    internal bool queued;
    internal bool pooled;

    public VuAnimation.ANIM_TYPE Kind
    {
        get { return kind; }
    }

    public object Tag
    {
        get { return m_Tag; }
        set { m_Tag = value; }
    }

    public VuAnimationCallback FinishedCallback
    {
        get { return m_FinishedCallback; }
        set { m_FinishedCallback = value; }
    }

    public VuAnimationCallback StartedCallback
    {
        get { return m_StartedCallback; }
        set { m_StartedCallback = value; }
    }

    public float DurationSetting
    {
        get { return durationSetting; }
    }

    public float RemainingDelay
    {
        get { return remainingDelay; }
    }

    public VALUE_MODE ValueMode
    {
        get { return valueMode; }
    }

    public bool IsPlaying
    {
        get { return isPlaying; }
    }

    public VuAnimation prevItem
    {
        get { return prev; }
        set { prev = value; }
    }

    public VuAnimation nextItem
    {
        get { return next; }
        set { next = value; }
    }

    // The animated object; the pump's stop operations compare it by reference with their subject.
    public abstract object GetTarget();

    // Writes the value for the current time of the pass.
    public abstract void ApplyValue();

    // Configures and starts the animation from a transition element; false when the object lacks what the kind
    // animates (the caller then pools the animation).
    public abstract bool StartFromParams(GameObject subject, ElementParams parameters);

    // Whether the animated object still exists. An animation whose subject was destroyed writes nothing more and
    // stops at its next step.
    protected abstract bool HasSubject();

    // Called when a repeating pass wraps around without turning back.
    public virtual void OnWrap()
    {
    }

    // Ends the animation at its natural or forced end; the kinds write their end value first.
    public virtual void Finish()
    {
        Halt();
    }

    // Stops the animation where it stands; its finished callback still runs.
    public virtual void Stop()
    {
        VuAnimationPump.SharedPump.StopOne(this, false);
    }

    public void FinishNow()
    {
        VuAnimationPump.SharedPump.StopOne(this, true);
    }

    public void Halt()
    {
        isPlaying = false;
        if (m_FinishedCallback != null)
            m_FinishedCallback(this);
    }

    public void Discard()
    {
        isPlaying = false;
        ClearReferences();
    }

    public void ClearReferences()
    {
        m_FinishedCallback = null;
        m_StartedCallback = null;
        m_Tag = null;
    }

    // Prepares the first pass; with no delay the started callback runs now, before the pump sees the animation.
    public void ResetTimers()
    {
        remainingDelay = startDelay;
        if (remainingDelay == 0.0F && m_StartedCallback != null)
            m_StartedCallback(this);
        passLength = Mathf.Abs(durationSetting);
        timeDirection = 1.0F;
        elapsed = 0.0F;
    }

    // One frame of dt seconds (scaled game time); false when the animation is over and leaves the pump.
    public virtual bool Advance(float dt)
    {
        if (!HasSubject())
        {
            Halt();
            return false;
        }
        if (remainingDelay > 0.0F)
        {
            remainingDelay -= dt;
            if (remainingDelay > 0.0F)
                return true;
            // The delay ran out in this frame (also exactly at its end): only the rest of the frame moves the
            // animation.
            if (!CallStarted())
                return false;
            dt = -remainingDelay;
        }
        elapsed += dt * timeDirection;
        if (elapsed >= passLength || elapsed < 0.0F)
        {
            if (durationSetting >= 0.0F)
            {
                Finish();
                return false;
            }
            if (!Repeat())
                return false;
        }
        ApplyValue();
        return true;
    }

    // Turns or wraps a repeating pass; false when a callback stopped the animation.
    private bool Repeat()
    {
        if (alternate && elapsed >= passLength)
        {
            timeDirection = -1.0F;
            return true;
        }
        if (delayEachRepeat)
            remainingDelay = startDelay;
        else if (!CallStarted())
            return false;
        if (alternate)
        {
            timeDirection = 1.0F;
            return true;
        }
        OnWrap();
        elapsed -= passLength;
        return true;
    }

    // Runs the started callback; false when the callback stopped this animation.
    private bool CallStarted()
    {
        if (m_StartedCallback != null)
            m_StartedCallback(this);
        return isPlaying;
    }

    // Stores the timing and callbacks every kind's set-up takes.
    protected void SetTiming(float duration, float delay, VuAnimationCallback started, VuAnimationCallback finished)
    {
        durationSetting = duration;
        startDelay = delay;
        m_StartedCallback = started;
        m_FinishedCallback = finished;
    }

    // Copies the repetition flags of a transition element.
    protected void TakeFlags(ElementParams parameters)
    {
        alternate = parameters.alternate;
        repeatFromStart = parameters.repeatFromStart;
        delayEachRepeat = parameters.delayEachRepeat;
    }

    // The finished callback that tells the element's transition that this animation ended.
    protected static VuAnimationCallback TransitionCallback(ElementParams parameters)
    {
        return parameters.transition != null ? parameters.transition.ElementFinishedCallback : null;
    }

    // Whether an engine object is set and not destroyed.
    protected static bool Exists(Object engineObject)
    {
        return engineObject != null;
    }

    public static EasingFunction EasingFor(INTERP_TYPE type)
    {
        return VuEasing.For(type);
    }

    // Rings around 0 and comes back to it at t 0 and 1.
    public static float PunchCurve(float amplitude, float t)
    {
        if (t == 0.0F || t == 1.0F)
            return 0.0F;
        const float kPeriod = 0.3F;
        float s = kPeriod / VuEasing.kTwoPi * Mathf.Asin(0.0F);
        return amplitude * Mathf.Pow(2.0F, -10.0F * t) * Mathf.Sin((t - s) * VuEasing.kTwoPi / kPeriod);
    }
}
