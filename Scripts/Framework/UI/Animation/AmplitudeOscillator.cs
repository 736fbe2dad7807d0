using OxbelEngine;

// An oscillator given by its amplitude alone: the punch kinds and the jitter.
public abstract class AmplitudeOscillator : TransformOscillator
{
    protected AmplitudeOscillator(ANIM_TYPE type, Channel channel, bool alternates) : base(type, channel, alternates)
    {
    }

    public override bool StartFromParams(GameObject holder, ElementParams parameters)
    {
        TakeFlags(parameters);
        Setup(holder, ReadLocal(holder), parameters.vector, parameters.duration, parameters.delay, null,
              TransitionCallback(parameters));
        return true;
    }

    public void Setup(GameObject target, Vector3 rest, Vector3 amplitude, float duration, float delay,
                      VuAnimationCallback started, VuAnimationCallback finished)
    {
        Prepare(target, rest, amplitude, true);
        Launch(duration, delay, started, finished);
    }

    public void Setup(GameObject target, Vector3 amplitude, float duration, float delay, VuAnimationCallback started,
                      VuAnimationCallback finished)
    {
        Setup(target, ReadLocal(target), amplitude, duration, delay, started, finished);
    }

    protected static T Begin<T>(ANIM_TYPE type, GameObject target, Vector3 amplitude, float duration, float delay,
                                VuAnimationCallback started, VuAnimationCallback finished) where T : AmplitudeOscillator
    {
        T oscillator = (T)VuAnimationPump.SharedPump.Acquire(type);
        oscillator.Setup(target, amplitude, duration, delay, started, finished);
        return oscillator;
    }
}
