using OxbelEngine;

// Shakes a local value along its amplitude vector with one sine of constant amplitude shared by every axis. A
// whole number of oscillations ends the pass at rest; Finish puts it at rest in any case.
public abstract class ShakeOscillator : TransformOscillator
{
    // Full sine periods over one pass.
    protected float oscillations;
    protected float sine;
    private readonly bool m_RandomizesNegatives;

    protected ShakeOscillator(ANIM_TYPE type, Channel channel, bool randomizesNegatives) : base(type, channel, false)
    {
        m_RandomizesNegatives = randomizesNegatives;
    }

    public override bool StartFromParams(GameObject holder, ElementParams parameters)
    {
        TakeFlags(parameters);
        Setup(holder, ReadLocal(holder), parameters.vector, parameters.amount, parameters.duration, parameters.delay,
              null, TransitionCallback(parameters));
        return true;
    }

    public void Setup(GameObject target, Vector3 rest, Vector3 amplitude, float periods, float duration, float delay,
                      VuAnimationCallback started, VuAnimationCallback finished)
    {
        Prepare(target, rest, amplitude, m_RandomizesNegatives);
        oscillations = m_RandomizesNegatives ? RandomizeNegative(periods) : periods;
        Launch(duration, delay, started, finished);
    }

    public void Setup(GameObject target, Vector3 amplitude, float periods, float duration, float delay,
                      VuAnimationCallback started, VuAnimationCallback finished)
    {
        Setup(target, ReadLocal(target), amplitude, periods, duration, delay, started, finished);
    }

    public override void ApplyValue()
    {
        sine = Mathf.Sin(Progress * VuEasing.kTwoPi * oscillations);
        current = start + magnitude * sine;
        WriteLocal(current);
    }

    protected static T Begin<T>(ANIM_TYPE type, GameObject target, Vector3 amplitude, float periods, float duration,
                                float delay, VuAnimationCallback started, VuAnimationCallback finished)
        where T : ShakeOscillator
    {
        T oscillator = (T)VuAnimationPump.SharedPump.Acquire(type);
        oscillator.Setup(target, amplitude, periods, duration, delay, started, finished);
        return oscillator;
    }
}
