using OxbelEngine;

// Swings a local value around its rest value with a sine per axis whose amplitude decays to 0 over the pass.
public abstract class WobbleOscillator : TransformOscillator
{
    // Full sine periods per axis over one pass.
    protected Vector3 oscillations;
    protected float phase;
    protected float decay;

    protected WobbleOscillator(ANIM_TYPE type, Channel channel) : base(type, channel, false)
    {
    }

    public override bool StartFromParams(GameObject holder, ElementParams parameters)
    {
        TakeFlags(parameters);
        Setup(holder, ReadLocal(holder), parameters.vector, parameters.endVector, parameters.duration,
              parameters.delay, null, TransitionCallback(parameters));
        return true;
    }

    public void Setup(GameObject target, Vector3 rest, Vector3 amplitude, Vector3 periods, float duration,
                      float delay, VuAnimationCallback started, VuAnimationCallback finished)
    {
        Prepare(target, rest, amplitude, true);
        oscillations = RandomizeNegatives(periods);
        Launch(duration, delay, started, finished);
    }

    public void Setup(GameObject target, Vector3 amplitude, Vector3 periods, float duration, float delay,
                      VuAnimationCallback started, VuAnimationCallback finished)
    {
        Setup(target, ReadLocal(target), amplitude, periods, duration, delay, started, finished);
    }

    public override void ApplyValue()
    {
        float p = Progress;
        decay = 1.0F - p;
        phase = p * VuEasing.kTwoPi;
        current = new Vector3(start.x + Mathf.Sin(phase * oscillations.x) * magnitude.x * decay,
                              start.y + Mathf.Sin(phase * oscillations.y) * magnitude.y * decay,
                              start.z + Mathf.Sin(phase * oscillations.z) * magnitude.z * decay);
        WriteLocal(current);
    }

    protected static T Begin<T>(ANIM_TYPE type, GameObject target, Vector3 amplitude, Vector3 periods,
                                float duration, float delay, VuAnimationCallback started,
                                VuAnimationCallback finished) where T : WobbleOscillator
    {
        T oscillator = (T)VuAnimationPump.SharedPump.Acquire(type);
        oscillator.Setup(target, amplitude, periods, duration, delay, started, finished);
        return oscillator;
    }
}
