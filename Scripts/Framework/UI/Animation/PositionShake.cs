using OxbelEngine;

// Shakes an object's local position.
public class PositionShake : ShakeOscillator
{
    public PositionShake() : base(ANIM_TYPE.PositionShake, Channel.Position, true)
    {
    }

    public static PositionShake Begin(GameObject target, Vector3 amplitude, float periods, float duration,
                                      float delay, VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<PositionShake>(ANIM_TYPE.PositionShake, target, amplitude, periods, duration, delay, started,
                                    finished);
    }
}
