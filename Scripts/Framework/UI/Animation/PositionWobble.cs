using OxbelEngine;

// Wobbles an object's local position.
public class PositionWobble : WobbleOscillator
{
    public PositionWobble() : base(ANIM_TYPE.PositionWobble, Channel.Position)
    {
    }

    public static PositionWobble Begin(GameObject target, Vector3 amplitude, Vector3 periods, float duration, float delay,
                             VuAnimationCallback started, VuAnimationCallback finished)
    {
        return Begin<PositionWobble>(ANIM_TYPE.PositionWobble, target, amplitude, periods, duration, delay, started, finished);
    }
}
