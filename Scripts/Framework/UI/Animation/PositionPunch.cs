using OxbelEngine;

// Punches an object's local position.
public class PositionPunch : PunchOscillator
{
    public PositionPunch() : base(ANIM_TYPE.PositionPunch, Channel.Position)
    {
    }

    public static PositionPunch Begin(GameObject target, Vector3 amplitude, float duration, float delay,
                             VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<PositionPunch>(ANIM_TYPE.PositionPunch, target, amplitude, duration, delay, started, finished);
    }
}
