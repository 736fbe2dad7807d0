using OxbelEngine;

// Plays a named clip on an object's Animation, outright or blended in, and lasts while the clip plays. The
// duration setting is the blend's fade length; it never repeats and uses no easing.
public class ClipPlayer : VuAnimation
{
    protected GameObject subject;
    protected string clipName;
    protected bool started;
    protected float weight;

    public ClipPlayer()
    {
        kind = ANIM_TYPE.ClipPlayer;
        alternate = false;
    }

    public static ClipPlayer Begin(GameObject target, string clip, float blendWeight, float fadeLength, float delay,
                                   VuAnimationCallback startedCallback, VuAnimationCallback finishedCallback)
    {
        ClipPlayer player = (ClipPlayer)VuAnimationPump.SharedPump.Acquire(ANIM_TYPE.ClipPlayer);
        player.Setup(target, clip, blendWeight, fadeLength, delay, startedCallback, finishedCallback);
        return player;
    }

    public override object GetTarget()
    {
        return subject;
    }

    protected override bool HasSubject()
    {
        return Exists(subject) && Exists(subject.animation);
    }

    public override bool StartFromParams(GameObject holder, ElementParams parameters)
    {
        if (holder.animation == null)
            return false;
        TakeFlags(parameters);
        Setup(holder, parameters.clipName, parameters.amount, parameters.duration, parameters.delay, null,
              TransitionCallback(parameters));
        return true;
    }

    // An object without an Animation is left alone.
    public void Setup(GameObject target, string clip, float blendWeight, float fadeLength, float delay,
                      VuAnimationCallback startedCallback, VuAnimationCallback finishedCallback)
    {
        if (target.animation == null)
            return;
        started = false;
        subject = target;
        clipName = clip;
        weight = blendWeight;
        SetTiming(fadeLength, delay, startedCallback, finishedCallback);
        ResetTimers();
        VuAnimationPump.SharedPump.Enqueue(this);
    }

    // Waits out the delay (without a started callback), starts the clip, then lasts until it stops playing.
    public override bool Advance(float dt)
    {
        if (!HasSubject())
        {
            Halt();
            return false;
        }
        if (remainingDelay > 0.0F)
        {
            remainingDelay -= dt;
            if (remainingDelay >= 0.0F)
                return true;
        }
        Animation clips = subject.animation;
        if (started)
        {
            if (clips.IsPlaying(clipName))
                return true;
            Finish();
            return false;
        }
        if (durationSetting == 0.0F && weight == 0.0F)
            clips.Play(clipName);
        else
            clips.Blend(clipName, weight, durationSetting);
        started = true;
        return true;
    }

    public override void ApplyValue()
    {
    }
}
