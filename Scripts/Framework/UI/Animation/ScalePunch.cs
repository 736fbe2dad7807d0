using OxbelEngine;

// Punches an object's local scale.
public class ScalePunch : PunchOscillator
{
    public ScalePunch() : base(ANIM_TYPE.ScalePunch, Channel.Scale)
    {
    }

    public static ScalePunch Begin(GameObject target, Vector3 amplitude, float duration, float delay,
                             VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<ScalePunch>(ANIM_TYPE.ScalePunch, target, amplitude, duration, delay, started, finished);
    }
}
